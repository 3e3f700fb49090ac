#pragma once
// One choice of the meeting setup's sources: a glyph, the source's title and
// a line about what it records, and a selection mark. The whole rounded row
// takes the click; a selected row is tinted green and says so to assistive
// technologies.
#include "meeting/transcript/MeetingAudioSource.h"

#include <QAbstractButton>

class MeetingSourceRow : public QAbstractButton {
public:
    MeetingSourceRow(const MeetingAudioSource& source, const QString& detail, const QString& glyph,
                     QWidget* parent = nullptr);

    const MeetingAudioSource& source() const { return m_source; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MeetingAudioSource m_source;
    QString m_glyph;
    bool m_selected = false;
};
