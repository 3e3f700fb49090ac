#include "hub/pages/dictionary/LearnedWordsSection.h"

#include "hub/pages/dictionary/DictionaryListModel.h"
#include "hub/pages/dictionary/LearnedWordsCard.h"

#include <QVBoxLayout>

LearnedWordsSection::LearnedWordsSection(Settings& settings,
                                         const std::shared_ptr<CorrectionLearningCoordinator>& coordinator,
                                         QWidget* parent)
    : QWidget(parent)
    , m_model(new DictionaryListModel(settings, coordinator))
    , m_card(new LearnedWordsCard(*m_model, settings))
{
    // The card owns its model: a child goes after the widgets made before
    // it, so nothing that draws the model outlives it.
    m_model->setParent(m_card);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}
