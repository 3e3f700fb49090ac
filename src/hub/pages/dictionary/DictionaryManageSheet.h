#pragma once
// The sheet of words that correction learning will not add again, each with
// a button that allows it to be learned again, and Done. It reads the keys
// from the grid model and redraws when the model changes; it keeps no data.
#include <QPointer>
#include <QWidget>
#include <functional>

class DictionaryGridModel;
class QVBoxLayout;

class DictionaryManageSheet final : public QWidget {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Words not learned again");
    static inline const QString explanation
        = QStringLiteral("Talvenora Quive won\u2019t add these from your corrections. You can still add them yourself.");
    static inline const QString empty = QStringLiteral("None right now.");
    static inline const QString allowAgain = QStringLiteral("Allow learning again");
    static inline const QString done = QStringLiteral("Done");
    static QString allowAgainLabel(const QString& key);

    DictionaryManageSheet(DictionaryGridModel& grid, std::function<void()> close, QWidget* parent = nullptr);

    QStringList shownKeys() const;

    // At the sheet's fixed width, wrapped lines included: whoever frames
    // the sheet sizes it from this.
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();

    QPointer<DictionaryGridModel> m_grid;
    std::function<void()> m_close;
    QVBoxLayout* m_rows;
    QWidget* m_list = nullptr;
    QStringList m_shown;
};
