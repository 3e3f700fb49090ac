#pragma once
// The dictionary page's grid: every entry of the personal dictionary as one
// chip (learned, edited, rule, manual), the search query, the filter pills
// with their counts, the empty-state lines and what each chip's menu offers.
// It never writes the settings: removing a manual word or a rule returns the
// new texts for the page to store, and learned-term changes go out through
// `Actions` to the learning coordinator.
#include "hub/pages/dictionary/DictionaryListModel.h"
#include "learning/dictionary/DictionaryTexts.h"
#include "learning/dictionary/LearnedWordEdit.h"
#include "product/Replacement.h"

#include <QList>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class CorrectionLearningCoordinator;
class Settings;

class DictionaryGridModel final : public QObject {
    Q_OBJECT
public:
    using Filter = DictionaryListModel::Filter;
    using ChangeCompletion = LearnedTermStore::ChangeCompletion;

    struct Chip {
        enum class Kind { learned, edited, manual, rule };
        QString id;
        Kind kind = Kind::manual;
        QString text;
        std::optional<QString> spoken;
        std::optional<QUuid> termID;
        std::optional<QString> date;

        bool isStoreWord() const { return kind == Kind::learned || kind == Kind::edited; }
        std::optional<QString> ruleKey() const;
        bool matches(const QString& query) const;
        bool operator==(const Chip&) const = default;
    };

    enum class MenuAction { edit, remove, removeAndSuppress };
    struct MenuItem {
        MenuAction action = MenuAction::edit;
        QString title;
        bool destructive = false;
        bool enabled = true;
        bool operator==(const MenuItem&) const = default;
    };
    enum class StoreCall { forget, removeAndSuppress };
    struct EmptyLines {
        QString primary;
        std::optional<QString> secondary;
        bool operator==(const EmptyLines&) const = default;
    };

    struct Actions {
        std::function<void(const QUuid&, ChangeCompletion)> forget = [](const QUuid&, ChangeCompletion) {};
        std::function<void(const QUuid&, ChangeCompletion)> removeAndSuppress = [](const QUuid&, ChangeCompletion) {};
        std::function<void(const QUuid&, const QString&, ChangeCompletion)> edit
            = [](const QUuid&, const QString&, ChangeCompletion) {};
        std::function<void(const QString&, ChangeCompletion)> allowAgain = [](const QString&, ChangeCompletion) {};
        std::function<void(ChangeCompletion)> clearLearned = [](ChangeCompletion) {};
        static Actions calling(const std::weak_ptr<CorrectionLearningCoordinator>& coordinator);
    };

    static inline constexpr Filter displayOrder[] = {Filter::all, Filter::learned, Filter::manual};
    static inline const QString removeAndSuppressTitle = QStringLiteral("Remove and don\u2019t learn again");
    static inline const EmptyLines searchEmpty{QStringLiteral("No words match your search."),
                                               QStringLiteral("Try part of the word, or add it with New word.")};
    static inline const QString allEmptyHint
        = QStringLiteral("Add names, products and specialist terms so they\u2019re spelled right.");
    static inline const QString learnedEmptyHint
        = QStringLiteral("When you fix a name right after a dictation, it shows up here with a sparkle.");

    // Takes ownership of `list`.
    DictionaryGridModel(DictionaryListModel* list, QList<Replacement> rules, Actions actions, bool hasCoordinator,
                        bool plainRemoveSuppresses, QObject* parent = nullptr);
    // The application's grid over the coordinator's store.
    DictionaryGridModel(Settings& settings, const std::shared_ptr<CorrectionLearningCoordinator>& coordinator,
                        QObject* parent = nullptr);
    // A page without a coordinator: the two settings alone.
    explicit DictionaryGridModel(Settings& settings, QObject* parent = nullptr);

    DictionaryListModel& list() const { return *m_list; }
    const QList<Replacement>& rules() const { return m_rules; }
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    bool hasCoordinator() const { return m_hasCoordinator; }
    bool plainRemoveSuppresses() const { return m_plainRemoveSuppresses; }

    Filter filter() const { return m_list->filter(); }
    void setFilter(Filter filter) { m_list->setFilter(filter); }
    std::vector<Chip> chips(Filter filter, const QString& query) const;
    std::vector<Chip> visibleChips() const { return chips(filter(), m_query); }
    DictionaryListModel::Counts counts() const;
    static QString visibleLabel(Filter filter);
    QString a11yLabel(Filter filter) const { return a11yLabel(filter, counts()); }
    static QString a11yLabel(Filter filter, const DictionaryListModel::Counts& counts);
    std::optional<EmptyLines> emptyLines(Filter filter, const QString& query) const;
    std::optional<EmptyLines> visibleEmptyLines() const { return emptyLines(filter(), m_query); }
    static EmptyLines filterEmpty(Filter filter, bool automaticLearningAvailable);
    std::optional<QString> suppressedLine() const;
    static std::optional<QString> suppressedLine(qsizetype count);
    QStringList suppressedKeys() const { return m_list->suppressedKeys(); }
    qsizetype suppressedCount() const { return suppressedKeys().size(); }
    bool canChange() const { return m_list->canChange(); }
    bool hasLearned() const { return m_list->hasLearned(); }
    bool automaticLearningAvailable() const { return m_list->automaticLearningAvailable(); }
    std::vector<MenuItem> menuItems(const Chip& chip) const
    {
        return menuItems(chip, isChangeable(chip), m_plainRemoveSuppresses);
    }
    static std::vector<MenuItem> menuItems(const Chip& chip, bool canChange, bool plainRemoveSuppresses);
    bool isChangeable(const Chip& chip) const { return !chip.isStoreWord() || canChange(); }
    static std::optional<StoreCall> storeCall(MenuAction action, bool plainRemoveSuppresses);
    static std::optional<DictionaryTexts> textRemoval(const Chip& chip, const DictionaryTexts& texts);
    std::optional<Chip> editingChip() const;
    QString editingText() const { return m_list->editText(); }

    static std::vector<Chip> chips(const QStringList& manual, const LearnedTermStore::Snapshot& snapshot,
                                   const QList<Replacement>& rules, Filter filter, const QString& query);
    static DictionaryListModel::Counts counts(const QStringList& manual, const LearnedTermStore::Snapshot& snapshot,
                                              const QList<Replacement>& rules);

    bool perform(MenuAction action, const Chip& chip, ChangeCompletion completion = {});
    bool forgetForConversion(const Chip& chip, ChangeCompletion completion = {});
    std::optional<LearnedWordEdit::Problem> validateStoreEdit(const Chip& chip, const QString& text) const;
    bool saveStoreEdit(const Chip& chip, const QString& text, ChangeCompletion completion = {});
    void allowAgain(const QString& key, ChangeCompletion completion = {});
    void clearLearned(ChangeCompletion completion = {});
    void update(QList<Replacement> rules);

signals:
    void changed();

private:
    void followRules(Settings& settings);

    DictionaryListModel* m_list;
    QList<Replacement> m_rules;
    QString m_query;
    Actions m_actions;
    bool m_hasCoordinator;
    bool m_plainRemoveSuppresses;
};
