#pragma once
// Every length, radius and gap the main window's layout uses, in logical pixels
// (the design's points), and its durations and animations. Shared controls and
// pages read them by name; nothing changes at run time.
#include <chrono>

namespace Portal {

namespace Metrics {
// Pills and disabled look
inline constexpr double pillHeight = 32; // height of a regular pill
inline constexpr double pillSmallHeight = 26; // height of a small pill
inline constexpr double pillPadding = 14; // horizontal padding of a regular pill
inline constexpr double pillSmallPadding = 11; // horizontal padding of a small pill
inline constexpr double pillFont = 13.5; // label size of a regular pill
inline constexpr double pillSmallFont = 12.5; // label size of a small pill
inline constexpr double pillIcon = 15; // glyph size of a pill icon
inline constexpr double pillGap = 6; // gap between a pill icon and its title
inline constexpr double disabledOpacity = 0.42; // opacity of a disabled control (a Double, not a length)
// Icon buttons
inline constexpr double iconButton = 30; // side of a regular icon button
inline constexpr double iconButtonGlyph = 16; // glyph size in a regular icon button and the rail icon button
inline constexpr double iconButtonSmall = 26; // side of a small icon button
inline constexpr double iconButtonSmallGlyph = 15; // glyph size in a small icon button (row actions)
inline constexpr double badgeDot = 6; // diameter of the badge dot of an icon button
inline constexpr double badgeInset = 5; // inset of the badge dot from the top trailing corner
// Segmented controls
inline constexpr double segmentHeight = 30; // height of a regular segmented control
inline constexpr double segmentSmallHeight = 26; // height of a small segmented control
inline constexpr double segmentPadding = 12; // padding of a regular segment
inline constexpr double segmentSmallPadding = 11; // padding of a small segment
inline constexpr double segmentFont = 13.5; // label size of a regular segment
inline constexpr double segmentSmallFont = 13; // label size of a small segment
inline constexpr double segmentTrackPadding = 4; // padding between the track and its segments
inline constexpr double segmentGap = 4; // gap between segments
inline constexpr double segmentIcon = 14; // glyph size of a segment icon
inline constexpr double segmentCountFont = 12; // size of the count shown in a segment
// Search field
inline constexpr double searchCollapsed = 32; // width of the closed search field; height of the search field
inline constexpr double searchExpanded = 210; // width of the open search field
inline constexpr double searchGlyph = 15; // size of the magnifier glyph
inline constexpr double searchFont = 13.5; // text size in the search field (also the label size of a select)
inline constexpr double searchLeadingInset = 32; // leading inset of the search text
inline constexpr double searchTrailingInset = 30; // trailing inset of the search text
inline constexpr double searchClear = 20; // side of the clear button
inline constexpr double searchClearInset = 5; // inset of the clear button from the trailing edge
inline constexpr double searchClearGlyph = 12; // glyph size of the clear button
// Switch
inline constexpr double switchWidth = 32; // width of the switch track
inline constexpr double switchHeight = 19; // height of the switch track
inline constexpr double switchKnob = 15; // diameter of the knob
inline constexpr double switchInset = 2; // inset of the knob inside the track
inline constexpr double switchTravel = 13; // distance the knob moves between off and on
// Key caps
inline constexpr double keyCapHeight = 24; // height of a key cap
inline constexpr double keyCapMinWidth = 24; // minimum width of a key cap
inline constexpr double keyCapPadding = 7; // padding of a key cap
inline constexpr double keyCapFont = 12.5; // label size of a key cap
inline constexpr double keyCapGap = 5; // gap between key caps in a row of key caps
inline constexpr double keyCapCaptionFont = 11; // caption size in a row of key caps
inline constexpr double bigKeyCapHeight = 44; // height of a big key cap
inline constexpr double bigKeyCapMinWidth = 56; // minimum width of a big key cap
inline constexpr double bigKeyCapPadding = 13; // padding of a big key cap
inline constexpr double bigKeyCapFont = 23; // label size of a big key cap
inline constexpr double bigKeyCapEdge
    = 2; // depth of the big key cap's lower edge (the edge shape is drawn this far below the cap)
// Fields and selects
inline constexpr double fieldHeight = 34; // height of an input field
inline constexpr double fieldPadding = 11; // padding of an input field
inline constexpr double fieldFont = 14; // text size of an input field
inline constexpr double selectHeight = 32; // height of a select
inline constexpr double selectMinWidth = 210; // minimum width of a select
inline constexpr double selectNarrowMinWidth = 150; // minimum width of a narrow select
inline constexpr double selectLeadingPadding = 11; // leading padding of a select
inline constexpr double selectTrailingPadding = 32; // trailing padding of a select
inline constexpr double selectChevron = 14; // size of the select chevron
inline constexpr double selectChevronInset = 10; // inset of the chevron from the trailing edge
// Dictionary chips
inline constexpr double chipMinHeight = 42; // minimum height of a dictionary chip
inline constexpr double chipPadding = 8; // horizontal padding of a dictionary chip
inline constexpr double chipGap = 9; // spacing between the parts of a dictionary chip
inline constexpr double chipIconTile = 24; // side of a chip's icon tile
inline constexpr double chipActionsReserve = 56; // room a chip keeps for its action buttons
// Settings dialog and sheets
inline constexpr double dialogWidth = 940; // width of the settings dialog
inline constexpr double dialogHeight = 652; // height of the settings dialog
inline constexpr double dialogHorizontalMargin
    = 80; // the dialog is at most the available width minus this value (both sides together)
inline constexpr double dialogVerticalMargin
    = 64; // the dialog is at most the available height minus this value (both sides together)
inline constexpr double dialogNavWidth = 200; // width of the dialog's navigation column
inline constexpr double sheetWidth = 440; // width of a sheet
inline constexpr double sheetPadding = 20; // padding inside a sheet
inline constexpr double sheetMargin
    = 48; // room kept on each side of a sheet: a sheet gets at most the available size minus twice this value
// Rail and navigation items
inline constexpr double railColumn = 216; // width of the rail column of the main window (panel plus inset)
inline constexpr double railPanel = 208; // width of the rail panel
inline constexpr double railInset = 8; // inset of the rail panel inside its column
inline constexpr double railTopPadding = 44; // top padding of the rail
inline constexpr double railSidePadding = 10; // side padding inside the rail
inline constexpr double navItemHeight = 36; // height of a rail item and a settings navigation item
inline constexpr double navItemPadding = 10; // padding of a navigation item
inline constexpr double navItemGap = 10; // gap between a navigation item's glyph and label
inline constexpr double navGlyph = 17; // glyph size of a navigation item
// Pages, title rows and setting rows
inline constexpr double pageMaxWidth = 1080; // widest page content
inline constexpr double pageSidePadding = 28; // side padding of a page
inline constexpr double pageBottomPadding = 48; // bottom padding of a page
inline constexpr double pageTopOffset = 4; // top offset of page content
inline constexpr double titleRowMinHeight = 44; // minimum height of a page title row
inline constexpr double titleRowBottom = 18; // space below a page title row
inline constexpr double titleRowGap = 16; // spacing in a page title row
inline constexpr double rowControlGap = 24; // gap between a setting row's texts and its control
inline constexpr double rowVerticalPadding = 12; // vertical padding of a setting row
inline constexpr double rowHelpMaxWidth = 470; // widest help text of a setting row
inline constexpr double rowStackedGap = 10; // gap between texts and control when a row is stacked
inline constexpr double groupTopSpacing = 30; // space above a group header
inline constexpr double groupHeaderBottom = 10; // space below a group header
inline constexpr double groupHeaderGlyph = 16; // glyph size of a group header
// Banners, toasts, empty states, dot grid, focus ring
inline constexpr double bannerIconTile = 30; // side of a banner's icon tile
inline constexpr double toastBottom = 20; // space below a toast
inline constexpr double toastVerticalPadding = 9; // vertical padding of a toast
inline constexpr double toastHorizontalPadding = 14; // horizontal padding of a toast
inline constexpr double toastMaxWidth = 520; // widest toast
inline constexpr double emptyVerticalPadding = 72; // vertical padding of an empty state
inline constexpr double emptyHorizontalPadding = 16; // horizontal padding of an empty state
inline constexpr double dotGridSpacing = 8; // distance between the dots of the dot grid
inline constexpr double dotGridDot = 2; // diameter of a dot-grid dot
inline constexpr double focusRingWidth = 3; // width of the focus ring
}

namespace Radius {
inline constexpr double rail = 18; // the rail panel
inline constexpr double insights = 20; // the insights panel
inline constexpr double card = 14; // cards (default of the shared card container), insight stat cards
inline constexpr double dialog = 14; // the settings dialog
inline constexpr double sheet = 14; // sheets
inline constexpr double statusCard = 14; // the rail status card
inline constexpr double banner = 14; // attention banners
inline constexpr double sideCard = 16; // the home page's side cards (setup, shortcuts)
inline constexpr double panel = 16; // panels (default of the shared panel container)
inline constexpr double historyBlock
    = 12; // day blocks of the history page and the recent-dictations block of the home page
inline constexpr double privacyCard
    = 12; // the privacy card of the history page, the account card of the connection settings
inline constexpr double toast = 12; // toasts
inline constexpr double chip = 10; // dictionary chips
inline constexpr double notice = 10; // notice banners
inline constexpr double exampleBox = 10; // example boxes (insights methodology, rewrite example in the settings)
inline constexpr double nav = 9; // rail items and settings navigation items
inline constexpr double bannerIconTile = 9; // a banner's icon tile
inline constexpr double field = 8; // input fields
inline constexpr double pillSelect = 8; // selects
inline constexpr double iconButton = 8; // regular icon buttons
inline constexpr double iconButtonSmall = 7; // small icon buttons
inline constexpr double chipIconTile = 7; // a chip's icon tile
inline constexpr double keyCap = 6; // key caps
inline constexpr double bigKeyCap = 11; // big key caps
}

namespace Gap {
inline constexpr double railNav = 2; // between the navigation items of the rail and of the settings dialog
inline constexpr double homeColumns = 24; // between the home page's main column and its side column
inline constexpr double sideCards = 16; // between the home page's side cards
inline constexpr double statGrid = 12; // between the insight stat cards
inline constexpr double insights = 12; // between the blocks of the insights panel
inline constexpr double wordGridRow = 10; // between the rows of the dictionary word grid
inline constexpr double wordGridColumn = 8; // between the columns of the dictionary word grid
inline constexpr double banners = 8; // between the banners of the home page
}

namespace Timing {
using std::chrono::milliseconds;
inline constexpr milliseconds hover{150}; // hover and press changes
inline constexpr milliseconds search{200}; // opening and closing the search field
inline constexpr milliseconds page{200}; // changing pages
inline constexpr double pageRise = 4; // an incoming page rises this far (logical pixels) while it fades in
inline constexpr milliseconds dialog{180}; // the settings dialog and sheets coming and going
inline constexpr milliseconds heatmapColumn{12}; // delay per column when heatmap cells animate
inline constexpr milliseconds counter{300}; // count-up of insight numbers
inline constexpr milliseconds switchTravel{250}; // travel of the switch knob
inline constexpr milliseconds reduceMotion{150}; // the crossfade that replaces motion when motion is reduced
inline constexpr milliseconds toast{1800}; // how long a plain toast stays
inline constexpr milliseconds toastWithAction{5000}; // how long a toast with an action button stays
inline constexpr milliseconds copiedFeedback{1400}; // how long a row shows that its text was copied
inline constexpr milliseconds chipFlash{1600}; // how long a dictionary chip flashes
inline constexpr milliseconds statusPulse{1400}; // one pulse of the rail's status dot
}

}
