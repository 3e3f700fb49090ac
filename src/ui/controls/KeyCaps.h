#pragma once
// A shortcut drawn as a row of key caps, optionally joined by a small text
// between consecutive keys ("+") and followed by a short caption. Key names
// and the joiner are shown as given; the caption is an English source text,
// shown in the interface language.
#include <QStringList>
#include <QWidget>

#include <optional>

class KeyCaps : public QWidget {
public:
    KeyCaps(const QStringList& keys, const std::optional<QString>& joiner = {},
            const std::optional<QString>& caption = {}, QWidget* parent = nullptr);

    // What the row shows, in order: the key names, joiners and caption.
    QStringList shownParts() const;
};
