#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace chart {

enum class Script { None, Sub, Sup };

/// A piece of text drawn at one size and baseline.
struct TextRun {
    QString text;
    Script script = Script::None;
    bool operator==(const TextRun& o) const { return text == o.text && script == o.script; }
};

/// Work done on text on the calling thread, for tests and benchmarks that check how it grows
/// with the text; counts only ever go up.
struct TextWork {
    std::uint64_t characters = 0;  ///< steps of the math-text parser, about one a character
    std::uint64_t layouts = 0;     ///< texts laid out (measured)
    std::uint64_t glyphs = 0;      ///< glyph advances taken for them
};
TextWork& textWork();

/// Parses the label notation into runs: text between a pair of '$' is math text, in which
/// `\mathregular{...}` is upright text, `_{...}`/`^{...}` (or `_x`/`^x`) are sub/superscripts
/// and `\degree` is the degree sign. An unpaired '$' stays as it stands; never throws.
/// Adjacent runs of the same script are merged; empty runs are dropped.
std::vector<TextRun> parseMathText(const QString& text);

/// The text of the label notation as plain text: the runs' texts one after the other, scripts
/// on the line ("PM$\mathregular{_{10}}$" gives "PM10"), line breaks as blanks.
QString plainText(const QString& text);

}  // namespace chart
