#include "product/TriggerKey.h"

#include "core/shared/SharedInstances.h"

#include "product/SettingsNeighbours.h"
#include "product/TriggerKeyCaptureError.h"

#include <QHash>
#include <QMutex>
#include <algorithm>
#include <array>
#include <utility>

namespace {

struct FixedTrigger {
    TriggerKey::Kind kind;
    QStringView raw;
    QStringView title;
    QStringView shortName;
    qint64 keyCode;
    quint64 flagMask; // event flags the trigger's modifier sets
    quint64 shortcutModifiers; // device-independent modifiers that go with keyCode
    bool isModifierOnly;
};

constexpr std::array<FixedTrigger, 5> fixedTriggers{{
    // PC keyboards have no fn key the desktop sees: Right Control serves it.
    {TriggerKey::Kind::fn, u"fn", u"Right Control (\u2303)", u"right \u2303", 63, 0x800000, 0, true},
    {TriggerKey::Kind::controlOptionSpace, u"controlOptionSpace", u"Control + Option + Space", u"\u2303\u2325Space", 49,
     0xC0000, 0xC0000, false},
    {TriggerKey::Kind::rightOption, u"rightOption", u"Right Option (\u2325)", u"right \u2325", 61, 0x40, 0x80000, true},
    {TriggerKey::Kind::rightCommand, u"rightCommand", u"Right Command (\u2318)", u"right \u2318", 54, 0x10, 0x100000,
     true},
    {TriggerKey::Kind::rightControl, u"rightControl", u"Right Control (\u2303)", u"right \u2303", 62, 0x2000, 0x40000,
     true},
}};

const FixedTrigger& fixedRow(TriggerKey::Kind kind)
{
    return fixedTriggers[static_cast<std::size_t>(kind)];
}

constexpr qint64 spaceKey = 49;

struct KeyLabel {
    qint64 code;
    QStringView label;
};

constexpr std::array<KeyLabel, 20> functionKeys{{
    {122, u"F1"},  {120, u"F2"},  {99, u"F3"},   {118, u"F4"},  {96, u"F5"},   {97, u"F6"},   {98, u"F7"},
    {100, u"F8"},  {101, u"F9"},  {109, u"F10"}, {103, u"F11"}, {111, u"F12"}, {105, u"F13"}, {107, u"F14"},
    {113, u"F15"}, {106, u"F16"}, {64, u"F17"},  {79, u"F18"},  {80, u"F19"},  {90, u"F20"},
}};

// Keys whose label does not depend on the keyboard layout.
constexpr std::array<KeyLabel, 17> namedKeys{{
    {36, u"\u21a9"}, // return
    {48, u"\u21e5"}, // tab
    {49, u"Space"}, // space bar
    {51, u"\u232b"}, // delete
    {53, u"\u238b"}, // escape
    {71, u"\u2327"}, // keypad clear
    {76, u"\u2305"}, // keypad enter
    {114, u"Help"}, // help / insert
    {115, u"\u2196"}, // home
    {116, u"\u21de"}, // page up
    {117, u"\u2326"}, // forward delete
    {119, u"\u2198"}, // end
    {121, u"\u21df"}, // page down
    {123, u"\u2190"}, // left arrow
    {124, u"\u2192"}, // right arrow
    {125, u"\u2193"}, // down arrow
    {126, u"\u2191"}, // up arrow
}};

// Character keys on the US layout, assumed until the keyboard layer supplies
// the current layout.
constexpr std::array<KeyLabel, 66> usLayoutKeys{{
    {0, u"a"},  {1, u"s"},       {2, u"d"},  {3, u"f"},  {4, u"h"},  {5, u"g"},   {6, u"z"},  {7, u"x"},  {8, u"c"},
    {9, u"v"},  {10, u"\u00a7"}, {11, u"b"}, {12, u"q"}, {13, u"w"}, {14, u"e"},  {15, u"r"}, {16, u"y"}, {17, u"t"},
    {18, u"1"}, {19, u"2"},      {20, u"3"}, {21, u"4"}, {22, u"6"}, {23, u"5"},  {24, u"="}, {25, u"9"}, {26, u"7"},
    {27, u"-"}, {28, u"8"},      {29, u"0"}, {30, u"]"}, {31, u"o"}, {32, u"u"},  {33, u"["}, {34, u"i"}, {35, u"p"},
    {37, u"l"}, {38, u"j"},      {39, u"'"}, {40, u"k"}, {41, u";"}, {42, u"\\"}, {43, u","}, {44, u"/"}, {45, u"n"},
    {46, u"m"}, {47, u"."},      {50, u"`"}, {65, u"."}, {67, u"*"}, {69, u"+"},  {75, u"/"}, {78, u"-"}, {81, u"="},
    {82, u"0"}, {83, u"1"},      {84, u"2"}, {85, u"3"}, {86, u"4"}, {87, u"5"},  {88, u"6"}, {89, u"7"}, {91, u"8"},
    {92, u"9"}, {93, u"\u00a5"}, {94, u"_"},
}};

template <std::size_t N>
std::optional<QString> lookUp(const std::array<KeyLabel, N>& table, qint64 code)
{
    for (const KeyLabel& key : table) {
        if (key.code == code)
            return key.label.toString();
    }
    return std::nullopt;
}

bool isFunctionKey(qint64 code)
{
    return lookUp(functionKeys, code).has_value();
}

QMutex layoutMutex;
TriggerKey::LayoutLabels layoutSource;

std::optional<QString> layoutLabel(qint64 code)
{
    TriggerKey::LayoutLabels source;
    {
        QMutexLocker lock(&layoutMutex);
        source = layoutSource;
    }
    return source ? source(code) : lookUp(usLayoutKeys, code);
}

// A stored number is plain ASCII decimal digits, with a leading "-" only
// where a sign is allowed. Qt's own parsing would also take surrounding white
// space and a "+", so a hand-edited value such as "custom:9: 1048576" would
// decode although it is not what the encoder writes.
bool isPlainDecimal(QStringView text, bool signAllowed)
{
    if (signAllowed && text.startsWith(u'-'))
        text = text.mid(1);
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; });
}

std::optional<qint64> parseCode(QStringView text)
{
    if (!isPlainDecimal(text, true))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<quint64> parseModifiers(QStringView text)
{
    if (!isPlainDecimal(text, false))
        return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, 10);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

}

std::vector<TriggerKey> TriggerKey::allCases()
{
    return {fn, controlOptionSpace, rightOption, rightCommand, rightControl};
}

std::optional<TriggerKey> TriggerKey::fromRaw(QStringView raw)
{
    for (const FixedTrigger& row : fixedTriggers) {
        if (row.raw == raw)
            return TriggerKey(row.kind, 0, 0);
    }
    const QList<QStringView> pieces = raw.split(u':', Qt::KeepEmptyParts);
    if (pieces.size() != 3 || pieces[0] != u"custom" || pieces[1].isEmpty() || pieces[2].isEmpty())
        return std::nullopt;
    const std::optional<qint64> code = parseCode(pieces[1]);
    const std::optional<quint64> modifiers = parseModifiers(pieces[2]);
    if (!code || !modifiers)
        return std::nullopt;
    try {
        const TriggerKey key = captured(*code, *modifiers);
        // Fixed triggers are stored only under their own names.
        if (key.kind() != Kind::custom)
            return std::nullopt;
        return key;
    } catch (const TriggerKeyCaptureError&) {
        return std::nullopt;
    }
}

TriggerKey TriggerKey::restoring(const std::optional<QString>& savedValue)
{
    if (!savedValue)
        return fn;
    return fromRaw(*savedValue).value_or(fn);
}

TriggerKey TriggerKey::captured(qint64 code, quint64 modifiers)
{
    namespace Copy = SettingsNeighbours::Copy;
    if ((modifiers & ~capturableModifiers) != 0) {
        throw TriggerKeyCaptureError::unsupportedModifiers(
            QStringLiteral("modifier flags outside shift, control, option and command"), Copy::shortcutOneKey);
    }
    if (!keyLabel(code)) {
        throw TriggerKeyCaptureError::noLabel(QStringLiteral("key code %1 has no label").arg(code),
                                              Copy::shortcutOneKey);
    }
    if ((modifiers & ~shiftFlag) == 0 && !isFunctionKey(code)) {
        throw TriggerKeyCaptureError::needsModifier(QStringLiteral("an ordinary key needs control, option or command"),
                                                    Copy::shortcutOneKey);
    }
    if (code == pasteLastKeyCode && modifiers == pasteLastModifiers) {
        throw TriggerKeyCaptureError::reserved(QStringLiteral("the paste-last shortcut is reserved"),
                                               Copy::shortcutReserved);
    }
    if (code == spaceKey && modifiers == (controlFlag | optionFlag))
        return controlOptionSpace;
    return custom(code, modifiers);
}

std::optional<QString> TriggerKey::keyLabel(qint64 code)
{
    if (std::optional<QString> label = lookUp(functionKeys, code))
        return label;
    if (std::optional<QString> label = lookUp(namedKeys, code))
        return label;
    std::optional<QString> label = layoutLabel(code);
    if (!label || label->isEmpty())
        return std::nullopt;
    return label->toUpper();
}

QString TriggerKey::modifierLabel(quint64 modifiers)
{
    QString label;
    if (modifiers & controlFlag)
        label += u'\u2303';
    if (modifiers & optionFlag)
        label += u'\u2325';
    if (modifiers & shiftFlag)
        label += u'\u21e7';
    if (modifiers & commandFlag)
        label += u'\u2318';
    return label;
}

void TriggerKey::setLayoutLabels(LayoutLabels source)
{
    SharedInstances::registerReset(&TriggerKey::resetForTests);
    QMutexLocker lock(&layoutMutex);
    layoutSource = std::move(source);
}

void TriggerKey::resetForTests()
{
    setLayoutLabels({});
}

QString TriggerKey::rawValue() const
{
    if (m_kind != Kind::custom)
        return fixedRow(m_kind).raw.toString();
    return QStringLiteral("custom:%1:%2").arg(m_code).arg(m_modifiers);
}

QString TriggerKey::title() const
{
    if (m_kind != Kind::custom)
        return fixedRow(m_kind).title.toString();
    return modifierLabel(m_modifiers) + keyLabel(m_code).value_or(QStringLiteral("?"));
}

QString TriggerKey::shortName() const
{
    return m_kind == Kind::custom ? title() : fixedRow(m_kind).shortName.toString();
}

qint64 TriggerKey::keyCode() const
{
    return m_kind == Kind::custom ? m_code : fixedRow(m_kind).keyCode;
}

quint64 TriggerKey::flagMask() const
{
    return m_kind == Kind::custom ? m_modifiers : fixedRow(m_kind).flagMask;
}

quint64 TriggerKey::shortcutModifiers() const
{
    return m_kind == Kind::custom ? m_modifiers : fixedRow(m_kind).shortcutModifiers;
}

bool TriggerKey::isModifierOnly() const
{
    return m_kind != Kind::custom && fixedRow(m_kind).isModifierOnly;
}

size_t qHash(const TriggerKey& key, size_t seed)
{
    return qHash(key.rawValue(), seed);
}
