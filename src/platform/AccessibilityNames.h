#pragma once
// The attribute and role names the product uses for other applications'
// accessibility objects. Each platform maps its own vocabulary onto these.
#include <QStringView>

namespace AccessibilityNames {
// Attributes.
inline constexpr QStringView role = u"AXRole";
inline constexpr QStringView subrole = u"AXSubrole";
inline constexpr QStringView value = u"AXValue";
inline constexpr QStringView selectedText = u"AXSelectedText";
inline constexpr QStringView selectedTextRange = u"AXSelectedTextRange";
inline constexpr QStringView numberOfCharacters = u"AXNumberOfCharacters";
inline constexpr QStringView placeholderValue = u"AXPlaceholderValue";
inline constexpr QStringView focusedUIElement = u"AXFocusedUIElement";
inline constexpr QStringView focusedWindow = u"AXFocusedWindow";
inline constexpr QStringView title = u"AXTitle";
inline constexpr QStringView url = u"AXURL";
inline constexpr QStringView parent = u"AXParent";
inline constexpr QStringView children = u"AXChildren";
inline constexpr QStringView manualAccessibility = u"AXManualAccessibility";
// The element's top-left corner on the screen (a point) and its size.
inline constexpr QStringView position = u"AXPosition";
inline constexpr QStringView size = u"AXSize";
// Parameterised attributes.
inline constexpr QStringView stringForRange = u"AXStringForRange";
// The screen rectangle of a text range (a rectangle).
inline constexpr QStringView boundsForRange = u"AXBoundsForRange";
// Roles and subroles.
inline constexpr QStringView textArea = u"AXTextArea";
inline constexpr QStringView textField = u"AXTextField";
inline constexpr QStringView comboBox = u"AXComboBox";
inline constexpr QStringView searchField = u"AXSearchField";
inline constexpr QStringView secureTextField = u"AXSecureTextField";
inline constexpr QStringView contentEditable = u"AXContentEditable";
inline constexpr QStringView webArea = u"AXWebArea";
inline constexpr QStringView window = u"AXWindow";
inline constexpr QStringView application = u"AXApplication";
inline constexpr QStringView group = u"AXGroup";
inline constexpr QStringView unknown = u"AXUnknown";
}
