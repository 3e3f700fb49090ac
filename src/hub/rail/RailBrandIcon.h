#pragma once
// The application's icon before its name at the top of a rail: decoration
// only, without a name or clicks of its own, drawn from the vector at the
// painter's density so it stays sharp at 2x. Both rails show this one view.
#include <QWidget>

class RailBrandIcon final : public QWidget {
public:
    // The icon ships with the application's resources; a build without them
    // shows the name alone.
    static bool available();

    explicit RailBrandIcon(int side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
