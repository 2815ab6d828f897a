#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QPdfWriter;
class QSvgGenerator;

namespace chart {

/// The program named as the creator of the files it writes.
inline constexpr const char* kProgramName = "KORVANE";

/// What a vector file says about itself: its title (plain text; empty for none) and a
/// description.
struct VectorDocument {
    QString title;
    QString description;
};

/// Sets the SVG's <title> and <desc> (escaped for XML here, as the generator writes them as
/// they stand).
void describeSvg(QSvgGenerator& svg, const VectorDocument& doc);
/// Sets the PDF's title and, in its XMP metadata, the title, the description and `creator`.
void describePdf(QPdfWriter& pdf, const VectorDocument& doc, const QString& creator);

/// A write-only device that passes an SVG on to `target` without its empty groups (a <g ...>
/// followed by nothing but blanks and its </g>), which the generator leaves at every change of
/// state. finish() writes what is held back; a failed write of `target` fails the write here.
class SvgTidy : public QIODevice {
public:
    explicit SvgTidy(QIODevice* target);
    /// Writes the rest. False when a write failed.
    bool finish();
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    // Passes on what is decided and keeps the group whose emptiness is still open.
    bool pass(bool atEnd);
    bool put(const QByteArray& bytes);
    QIODevice* m_target;
    QByteArray m_held;
    bool m_failed = false;
};

}  // namespace chart
