#include "chart/text/math_text.h"

#include <algorithm>

namespace chart {

namespace {

// Parses one math span s[from, to) into runs. Groups nest as deep as the text goes, so the
// parser keeps its own stack instead of recursing, and every brace's partner is found in one
// pass beforehand: any text takes time in proportion to its length.
class MathParser {
public:
    MathParser(const QString& s, int from, int to, std::vector<TextRun>& out)
        : m_s(s), m_from(from), m_out(out), m_i(from), m_end(to) {
        // A backslash escapes the character after it; an unbalanced group runs to the end.
        m_match.assign(static_cast<std::size_t>(to - from), to);
        std::vector<int> open;
        for (int k = from; k < to; ++k) {
            ++m_work.characters;
            if (m_s[k] == '\\') {
                ++k;
            } else if (m_s[k] == '{') {
                open.push_back(k);
            } else if (m_s[k] == '}' && !open.empty()) {
                m_match[static_cast<std::size_t>(open.back() - from)] = k;
                open.pop_back();
            }
        }
    }

    void parse() {
        for (;;) {
            ++m_work.characters;
            if (m_i >= m_end) {
                if (m_groups.empty()) return;
                const Group g = m_groups.back();  // back to the text around the group
                m_groups.pop_back();
                m_i = g.resume;
                m_end = g.end;
                m_script = g.script;
                continue;
            }
            const QChar c = m_s[m_i];
            if (c == '\\') {
                command(m_i + 1, m_script);
            } else if ((c == '_' || c == '^') && m_i + 1 < m_end) {
                const Script inner = (c == '_') ? Script::Sub : Script::Sup;
                argument(m_i + 1, m_script == Script::None ? inner : m_script);
            } else if (c == '{' || c == '}') {
                ++m_i;  // grouping only
            } else {
                push(c, m_script);
                ++m_i;
            }
        }
    }

private:
    // The text of the group opened at `open` is parsed next, with `script`; then the text
    // after its closing brace.
    void enter(int open, Script script) {
        const int close = std::min(m_match[static_cast<std::size_t>(open - m_from)], m_end);
        m_groups.push_back({m_end, close < m_end ? close + 1 : m_end, m_script});
        m_i = open + 1;
        m_end = close;
        m_script = script;
    }

    // One argument at i: a {group} or a single character (or command).
    void argument(int i, Script script) {
        if (m_s[i] == '{') {
            enter(i, script);
        } else if (m_s[i] == '\\') {
            command(i + 1, script);
        } else {
            push(m_s[i], script);
            m_i = i + 1;
        }
    }

    // The command whose name starts at i (just after the backslash).
    void command(int i, Script script) {
        int j = i;
        while (j < m_end && m_s[j].isLetter()) ++j;
        if (j == i) {  // an escaped symbol such as \$ or \{, or a lone backslash at the end
            if (i < m_end) {
                push(m_s[i], script);
                m_i = i + 1;
                return;
            }
            push(QStringLiteral("\\"), script);
            m_i = m_end;
            return;
        }
        m_i = j;
        const QStringRef name = m_s.midRef(i, j - i);
        if (name == QLatin1String("mathregular") || name == QLatin1String("mathrm") ||
            name == QLatin1String("text")) {
            if (j < m_end && m_s[j] == '{') argument(j, script);
            return;
        }
        if (name == QLatin1String("degree") || name == QLatin1String("circ"))
            push(QChar(0x00B0), script);
        else if (name == QLatin1String("mu"))
            push(QChar(0x03BC), script);
        else if (name == QLatin1String("times"))
            push(QChar(0x00D7), script);
        else if (name == QLatin1String("pm"))
            push(QChar(0x00B1), script);
        else
            push(QLatin1Char('\\') + name.toString(), script);  // unknown: shown as written
    }

    // Appends `text` (a string or a character) to the last run when it has `script`.
    template <class Text>
    void push(const Text& text, Script script) {
        if (!m_out.empty() && m_out.back().script == script)
            m_out.back().text += text;
        else
            m_out.push_back({QString(text), script});
    }

    struct Group {
        int end, resume;  // the end of the text around it, and where that text goes on
        Script script;    // and its script
    };
    const QString& m_s;
    TextWork& m_work = textWork();
    const int m_from;
    std::vector<TextRun>& m_out;
    std::vector<int> m_match;  // for each '{' of the span, its '}' (the span's end if none)
    std::vector<Group> m_groups;
    int m_i, m_end;
    Script m_script = Script::None;
};

void appendPlain(std::vector<TextRun>& out, const QString& text) {
    if (text.isEmpty()) return;
    if (!out.empty() && out.back().script == Script::None)
        out.back().text += text;
    else
        out.push_back({text, Script::None});
}

}  // namespace

TextWork& textWork() {
    thread_local TextWork work;
    return work;
}

std::vector<TextRun> parseMathText(const QString& text) {
    std::vector<TextRun> out;
    if (!text.contains(QLatin1Char('$'))) {  // most labels: one plain run, the text itself
        if (!text.isEmpty()) out.push_back({text, Script::None});
        return out;
    }
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const int open = text.indexOf('$', i);
        if (open < 0) {
            appendPlain(out, text.mid(i));
            break;
        }
        const int close = text.indexOf('$', open + 1);
        if (close < 0) {  // unpaired: the rest stands as written
            appendPlain(out, text.mid(i));
            break;
        }
        appendPlain(out, text.mid(i, open - i));
        MathParser(text, open + 1, close, out).parse();
        i = close + 1;
    }
    // Every run was added non-empty and merged with the one before when of its script.
    return out;
}

QString plainText(const QString& text) {
    QString out;
    for (const TextRun& run : parseMathText(text)) out += run.text;
    return out.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace chart
