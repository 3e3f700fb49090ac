#pragma once
// The quick translation targets while a translating dictation records: one
// numbered chip per target with the language's own name, the current target
// filled, and a chevron that opens the full language choice.
#include <QWidget>

class OverlayModel;

class TranslationTargetChips : public QWidget {
public:
    explicit TranslationTargetChips(OverlayModel& model, QWidget* parent = nullptr);
};
