#include "platform/linux/AtspiRoles.h"

#include "platform/AccessibilityNames.h"

#include <atspi/atspi-constants.h>

#include <QHash>

namespace N = AccessibilityNames;

bool AtspiRoles::hasState(quint64 states, int state)
{
    return (states >> state) & 1u;
}

AtspiRoles::Mapped AtspiRoles::map(quint32 atspiRole, quint64 states)
{
    static const QHash<quint32, QString> table{
        {ATSPI_ROLE_COMBO_BOX, N::comboBox.toString()},
        {ATSPI_ROLE_FRAME, N::window.toString()},
        {ATSPI_ROLE_WINDOW, N::window.toString()},
        {ATSPI_ROLE_DIALOG, N::window.toString()},
        {ATSPI_ROLE_APPLICATION, N::application.toString()},
        {ATSPI_ROLE_DOCUMENT_WEB, N::webArea.toString()},
        {ATSPI_ROLE_DOCUMENT_FRAME, N::webArea.toString()},
        {ATSPI_ROLE_PUSH_BUTTON, QStringLiteral("AXButton")},
        {ATSPI_ROLE_TOGGLE_BUTTON, QStringLiteral("AXButton")},
        {ATSPI_ROLE_LABEL, QStringLiteral("AXStaticText")},
        {ATSPI_ROLE_STATIC, QStringLiteral("AXStaticText")},
        {ATSPI_ROLE_PANEL, N::group.toString()},
        {ATSPI_ROLE_FILLER, N::group.toString()},
        {ATSPI_ROLE_SECTION, N::group.toString()},
        {ATSPI_ROLE_PARAGRAPH, N::group.toString()},
        {ATSPI_ROLE_SCROLL_PANE, QStringLiteral("AXScrollArea")},
        {ATSPI_ROLE_VIEWPORT, QStringLiteral("AXScrollArea")},
        {ATSPI_ROLE_LIST, QStringLiteral("AXList")},
        {ATSPI_ROLE_LIST_BOX, QStringLiteral("AXList")},
        {ATSPI_ROLE_TABLE, QStringLiteral("AXTable")},
        {ATSPI_ROLE_TABLE_CELL, QStringLiteral("AXCell")},
        {ATSPI_ROLE_IMAGE, QStringLiteral("AXImage")},
        {ATSPI_ROLE_LINK, QStringLiteral("AXLink")},
        {ATSPI_ROLE_HEADING, QStringLiteral("AXHeading")},
        {ATSPI_ROLE_CHECK_BOX, QStringLiteral("AXCheckBox")},
        {ATSPI_ROLE_RADIO_BUTTON, QStringLiteral("AXRadioButton")},
        {ATSPI_ROLE_MENU, QStringLiteral("AXMenu")},
        {ATSPI_ROLE_MENU_ITEM, QStringLiteral("AXMenuItem")},
        {ATSPI_ROLE_MENU_BAR, QStringLiteral("AXMenuBar")},
        {ATSPI_ROLE_TOOL_BAR, QStringLiteral("AXToolbar")},
        {ATSPI_ROLE_PAGE_TAB_LIST, QStringLiteral("AXTabGroup")},
        {ATSPI_ROLE_SLIDER, QStringLiteral("AXSlider")},
        {ATSPI_ROLE_PROGRESS_BAR, QStringLiteral("AXProgressIndicator")},
        {ATSPI_ROLE_SPLIT_PANE, QStringLiteral("AXSplitGroup")},
    };
    const QString secure = N::secureTextField.toString();
    const bool editable = hasState(states, ATSPI_STATE_EDITABLE);
    switch (atspiRole) {
    case ATSPI_ROLE_PASSWORD_TEXT:
        return {secure, secure};
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_SPIN_BUTTON:
        if (!editable && atspiRole == ATSPI_ROLE_TEXT)
            return {QStringLiteral("AXStaticText"), std::nullopt};
        if (hasState(states, ATSPI_STATE_MULTI_LINE))
            return {N::textArea.toString(), std::nullopt};
        return {N::textField.toString(), std::nullopt};
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_PARAGRAPH:
    case ATSPI_ROLE_PANEL:
        // Editable rich text in a web page or document.
        if (editable)
            return {N::group.toString(), N::contentEditable.toString()};
        break;
    default:
        break;
    }
    return {table.value(atspiRole, N::unknown.toString()), std::nullopt};
}
