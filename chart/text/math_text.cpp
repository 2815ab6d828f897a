#include "chart/text/math_text.h"

namespace chart {

namespace {

class MathParser {
public:
    MathParser(const QString& s, std::vector<TextRun>& out) : m_s(s), m_out(out) {}

    // Parses m_s[from, to) in math mode with the given script.
    void parse(int from, int to, Script script) {
        int i = from;
        while (i < to) {
            const QChar c = m_s[i];
            if (c == '\\') {
                i = command(i + 1, to, script);
            } else if ((c == '_' || c == '^') && i + 1 < to) {
                const Script inner = (c == '_') ? Script::Sub : Script::Sup;
                i = argument(i + 1, to, script == Script::None ? inner : script);
            } else if (c == '{' || c == '}') {
                ++i;  // grouping only
            } else {
                push(QString(c), script);
                ++i;
            }
        }
    }

private:
    // One argument at i: a {group} or a single character (or command). Returns the end.
    int argument(int i, int to, Script script) {
        if (m_s[i] == '{') {
            const int close = matching(i, to);
            parse(i + 1, close, script);
            return close < to ? close + 1 : to;
        }
        if (m_s[i] == '\\') return command(i + 1, to, script);
        push(QString(m_s[i]), script);
        return i + 1;
    }

    // The command whose name starts at i (just after the backslash). Returns the end.
    int command(int i, int to, Script script) {
        int j = i;
        while (j < to && m_s[j].isLetter()) ++j;
        if (j == i) {  // an escaped symbol such as \$ or \{, or a lone backslash at the end
            if (i < to) {
                push(QString(m_s[i]), script);
                return i + 1;
            }
            push(QStringLiteral("\\"), script);
            return to;
        }
        const QString name = m_s.mid(i, j - i);
        if (name == QLatin1String("mathregular") || name == QLatin1String("mathrm") ||
            name == QLatin1String("text")) {
            if (j < to && m_s[j] == '{') return argument(j, to, script);
            return j;
        }
        if (name == QLatin1String("degree") || name == QLatin1String("circ"))
            push(QString(QChar(0x00B0)), script);
        else if (name == QLatin1String("mu"))
            push(QString(QChar(0x03BC)), script);
        else if (name == QLatin1String("times"))
            push(QString(QChar(0x00D7)), script);
        else if (name == QLatin1String("pm"))
            push(QString(QChar(0x00B1)), script);
        else
            push(QLatin1Char('\\') + name, script);  // unknown: shown as written
        return j;
    }

    int matching(int open, int to) const {
        int depth = 0;
        for (int k = open; k < to; ++k) {
            if (m_s[k] == '\\') {
                ++k;
                continue;
            }
            if (m_s[k] == '{')
                ++depth;
            else if (m_s[k] == '}' && --depth == 0)
                return k;
        }
        return to;  // unbalanced: the group runs to the end
    }

    void push(const QString& text, Script script) {
        if (!m_out.empty() && m_out.back().script == script)
            m_out.back().text += text;
        else
            m_out.push_back({text, script});
    }

    const QString& m_s;
    std::vector<TextRun>& m_out;
};

void appendPlain(std::vector<TextRun>& out, const QString& text) {
    if (text.isEmpty()) return;
    if (!out.empty() && out.back().script == Script::None)
        out.back().text += text;
    else
        out.push_back({text, Script::None});
}

}  // namespace

std::vector<TextRun> parseMathText(const QString& text) {
    std::vector<TextRun> out;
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
        MathParser(text, out).parse(open + 1, close, Script::None);
        i = close + 1;
    }
    std::vector<TextRun> merged;
    for (TextRun& r : out) {
        if (r.text.isEmpty()) continue;
        if (!merged.empty() && merged.back().script == r.script)
            merged.back().text += r.text;
        else
            merged.push_back(std::move(r));
    }
    return merged;
}

QString plainText(const QString& text) {
    QString out;
    for (const TextRun& run : parseMathText(text)) out += run.text;
    return out.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace chart
