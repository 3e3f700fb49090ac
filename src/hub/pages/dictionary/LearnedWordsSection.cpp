#include "hub/pages/dictionary/LearnedWordsSection.h"

#include "hub/pages/dictionary/DictionaryListModel.h"
#include "hub/pages/dictionary/LearnedWordsCard.h"

#include <QVBoxLayout>

LearnedWordsSection::LearnedWordsSection(Settings& settings,
                                         const std::shared_ptr<CorrectionLearningCoordinator>& coordinator,
                                         QWidget* parent)
    : QWidget(parent)
    // Owned by the section, so it lives exactly as long as the card drawing it.
    , m_model(new DictionaryListModel(settings, coordinator, this))
    , m_card(new LearnedWordsCard(*m_model, settings))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}
