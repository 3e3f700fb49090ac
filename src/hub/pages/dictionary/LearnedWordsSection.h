#pragma once
// The learned-words card on its own: given the settings and the learning
// coordinator it makes the card's list model once and keeps it for its own
// life, so the card follows the manual dictionary and the store for as long
// as it is shown. Without a coordinator the card lists the manual words only.
#include <QWidget>
#include <memory>

class CorrectionLearningCoordinator;
class DictionaryListModel;
class LearnedWordsCard;
class Settings;

class LearnedWordsSection final : public QWidget {
public:
    LearnedWordsSection(Settings& settings, const std::shared_ptr<CorrectionLearningCoordinator>& coordinator,
                        QWidget* parent = nullptr);

    DictionaryListModel& model() const { return *m_model; }
    LearnedWordsCard& card() const { return *m_card; }

private:
    DictionaryListModel* m_model;
    LearnedWordsCard* m_card;
};
