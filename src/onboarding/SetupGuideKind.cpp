#include "onboarding/SetupGuideKind.h"

#include "product/L10n.h"

using namespace Qt::StringLiterals;

namespace SetupGuideKinds {

namespace {

struct GuideTexts {
    QString raw;
    QString pane;
    Permissions::Pane opens;
    QString title;
    QString symbol;
    QString note;
    QList<SetupGuideStep> steps;
};

const QList<GuideTexts>& table()
{
    // In the order of SetupGuideKind. The steps name this desktop's places:
    // Linux has no per-application microphone or keyboard grants, so those
    // guides lead to the sound input and to the kind of session instead.
    static const QList<GuideTexts> texts{
        {u"fnKey"_s,
         u"Keyboard"_s,
         Permissions::Pane::keyboard,
         u"Keep Right Control free for your dictation"_s,
         u"keyboard"_s,
         u"Your desktop or another app can put its own shortcut on Right Control. If you add one later, check "
         u"Keyboard Shortcuts again and set it to “Disabled”."_s,
         {{u"Turn off other voice typing first"_s,
           u"Open your desktop’s Settings → Keyboard. If another dictation or voice-typing tool listens to Right "
           u"Control, switch it off."_s},
          {u"Set shortcuts on this key to Disabled"_s,
           u"Scroll to Keyboard Shortcuts… Any shortcut that uses Right Control alone: choose “Disabled”. Some "
           u"keyboards label this key Ctrl."_s},
          {u"Return to Talvenora Quive"_s,
           u"During setup, press and release Right Control in the shortcut check. After setup, one press starts "
           u"dictation and another finishes it."_s}}},
        {u"microphone"_s,
         u"Sound"_s,
         Permissions::Pane::microphone,
         u"Turn on your microphone"_s,
         u"mic.fill"_s,
         u"Microphone missing? Connect it first, then check this list again. System default follows the input chosen "
         u"here."_s,
         {{u"Open Sound settings"_s, u"Your desktop’s Settings → Sound → Input."_s},
          {u"Choose and unmute your microphone"_s, u"Select the microphone you speak into and switch its input on."_s},
          {u"Return to the app"_s, u"The microphone status updates automatically."_s}}},
        {u"accessibility"_s,
         u"Accessibility"_s,
         Permissions::Pane::accessibility,
         u"Let your words land in other apps"_s,
         u"accessibility"_s,
         u"Still not allowed? Log out and back in after switching it on, so every app joins the accessibility "
         u"bus."_s,
         {{u"Open Accessibility settings"_s, u"Your desktop’s Settings → Accessibility."_s},
          {u"Turn on assistive technologies"_s, u"This lets the app insert text where you are writing."_s},
          {u"Return to the app"_s, u"If an app doesn’t take text yet, quit and reopen that app."_s}}},
        {u"inputMonitoring"_s,
         u"Keyboard"_s,
         Permissions::Pane::keyboard,
         u"Allow the keyboard shortcut"_s,
         u"keyboard"_s,
         u"This is only needed if the shortcut isn’t detected. Under Wayland, apps cannot hear keys pressed in "
         u"other apps."_s,
         {{u"Check your session"_s,
           u"The shortcut needs an X11 session. At the login screen, choose a session on Xorg."_s},
          {u"Keep Talvenora Quive running"_s, u"It listens for your shortcut while other apps are in front."_s},
          {u"Reopen the app if asked"_s, u"Then return here and try your shortcut again."_s}}},
    };
    return texts;
}

const GuideTexts& texts(SetupGuideKind kind)
{
    return table()[qsizetype(kind)];
}

}

const QList<SetupGuideKind>& all()
{
    static const QList<SetupGuideKind> kinds{SetupGuideKind::fnKey, SetupGuideKind::microphone,
                                             SetupGuideKind::accessibility, SetupGuideKind::inputMonitoring};
    return kinds;
}

QString rawValue(SetupGuideKind kind)
{
    return texts(kind).raw;
}

std::optional<SetupGuideKind> fromRaw(const QString& raw)
{
    for (SetupGuideKind kind : all()) {
        if (texts(kind).raw == raw)
            return kind;
    }
    return std::nullopt;
}

QString paneName(SetupGuideKind kind)
{
    return texts(kind).pane;
}

Permissions::Pane pane(SetupGuideKind kind)
{
    return texts(kind).opens;
}

QString cardTitle(SetupGuideKind kind)
{
    return texts(kind).title;
}

QString symbol(SetupGuideKind kind)
{
    return texts(kind).symbol;
}

QString closingNote(SetupGuideKind kind)
{
    return texts(kind).note;
}

const QList<SetupGuideStep>& steps(SetupGuideKind kind)
{
    return texts(kind).steps;
}

QString openButtonTitle(SetupGuideKind kind)
{
    return L10n::show(u"Open "_s + L10n::show(paneName(kind)) + u" Settings"_s);
}

QString stepLabel(int number, const SetupGuideStep& step)
{
    return L10n::show(u"Step "_s + QString::number(number) + u". "_s + L10n::show(step.title) + u". "_s
                      + L10n::show(step.detail));
}

QStringList localizationFixtureCopy(SetupGuideKind kind)
{
    QStringList copy{L10n::show(cardTitle(kind)), L10n::show(closingNote(kind))};
    for (const SetupGuideStep& step : steps(kind))
        copy << L10n::show(step.title) << L10n::show(step.detail);
    return copy;
}

}
