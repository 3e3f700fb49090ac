#pragma once
// A text field the key-evidence tests edit as a user would, read through the
// learner's reading seam (text only inside the allowed range), and a user
// whose every key and click moves the system counters and reaches the
// learner's event source stamped on the test clock.
#include "learning/learner/LearnerFieldReading.h"
#include "learning/watch/WatchTestSupport.h"

#include <QRect>
#include <functional>

class EditableLearnerField final : public LearnerFieldReading {
public:
    QString text;
    TextRange selected;
    LearnerFieldCheck check = LearnerFieldCheck::same();
    bool readable = true;
    bool textReadable = true;
    int textReads = 0;
    // Runs at every call the session makes (the tests' lock probe).
    std::function<void()> onCall = [] {};

    LearnerFieldCheck sameField() override
    {
        onCall();
        return check;
    }
    std::optional<int> count() override
    {
        onCall();
        return readable ? std::optional<int>(int(text.size())) : std::nullopt;
    }
    std::optional<TextRange> selection() override
    {
        onCall();
        return readable ? std::optional<TextRange>(selected) : std::nullopt;
    }
    std::optional<QString> string(const TextRange& range) override
    {
        onCall();
        if (!textReadable || !permitted(range) || range.end() > text.size())
            return std::nullopt;
        ++textReads;
        return text.mid(range.location, range.length);
    }
    std::optional<QRect> bounds(const TextRange& range) override
    {
        onCall();
        if (!permitted(range))
            return std::nullopt;
        return QRect(int(10 + 8 * range.location), 300, int(8 * range.length), 16);
    }
    void setAllowedRange(AllowedRange allowed) override { m_allowed = std::move(allowed); }

    // What typing or deleting does to the field: the selection is replaced.
    void replaceSelection(const QString& with)
    {
        text.replace(selected.location, selected.length, with);
        selected = {selected.location + with.size(), 0};
    }

private:
    bool permitted(const TextRange& range) const
    {
        const auto allowed = m_allowed();
        return allowed && range.location >= allowed->location && range.length > 0 && range.end() <= allowed->end();
    }
    AllowedRange m_allowed = [] { return std::nullopt; };
};

// The user at the keyboard and mouse of the field.
struct LearnerUser {
    ManualLearnerClock& clock;
    FakeLearnerEvents& events;
    EditableLearnerField& field;

    void raise(LearnerInputEvent::Kind kind, quint16 code = 0, LearnerModifiers modifiers = {})
    {
        events.raise({kind, code, false, false, clock.uptimeMs(), modifiers});
    }
    // One key: pressed, its effect on the field, released.
    void key(quint16 code, LearnerModifiers modifiers = {}, const std::function<void()>& effect = {})
    {
        ++events.counters.keyDown;
        raise(LearnerInputEvent::Kind::keyDown, code, modifiers);
        if (effect)
            effect();
        ++events.counters.keyUp;
        raise(LearnerInputEvent::Kind::keyUp, code, modifiers);
    }
    void type(const QString& characters)
    {
        for (const QChar c : characters)
            key(c == u' ' ? 49 : 0, {}, [this, c] { field.replaceSelection(QString(c)); });
    }
    void backspace()
    {
        key(51, {}, [this] {
            if (field.selected.length == 0 && field.selected.location > 0)
                field.selected = {field.selected.location - 1, 1};
            field.replaceSelection({});
        });
    }
    // A chord with Control held (the learner sees Command: the gesture table).
    void chord(quint16 code, const std::function<void()>& effect = {})
    {
        ++events.counters.flagsChanged;
        raise(LearnerInputEvent::Kind::flagsChanged);
        key(code, {LearnerModifiers::command}, effect);
        ++events.counters.flagsChanged;
        raise(LearnerInputEvent::Kind::flagsChanged);
    }
    void click(const TextRange& selection)
    {
        ++events.counters.mouseDown;
        raise(LearnerInputEvent::Kind::mouseDown);
        field.selected = selection;
        ++events.counters.mouseUp;
        raise(LearnerInputEvent::Kind::mouseUp);
    }
};
