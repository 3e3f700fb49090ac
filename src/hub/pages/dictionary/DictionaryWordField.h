#pragma once
// The word sheet's word field: the text of the shared text field (its frame
// is drawn by the sheet around it), but it holds several lines so a pasted list keeps its line breaks. It grows from
// one to six lines. Return submits; Alt+Return (Option on a Mac keyboard)
// inserts a line break.
#include <QPlainTextEdit>

class DictionaryWordField final : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int maximumLines = 6;

    explicit DictionaryWordField(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int lines() const;
    void applyInks();
};
