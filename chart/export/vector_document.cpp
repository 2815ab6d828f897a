/*
 * Gives SVG and PDF output their title and description, and filters the SVG byte stream so that
 * empty groups are removed before they reach the target. describeSvg and describePdf set metadata
 * on the generator or writer before painting; describePdf builds an XMP packet with Dublin Core
 * title and description entries. SvgTidy sits between the SVG generator and the target device:
 * each writeData appends to a held buffer, and pass() forwards what is already decided. It holds
 * back an open <g ...> tag until it is known whether only blanks and </g> follow. finish() must be
 * called once the generator is done, to flush what is held and report any failed target write.
 */
#include "chart/export/vector_document.h"

#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>

namespace chart {

void describeSvg(QSvgGenerator& svg, const VectorDocument& doc) {
    svg.setTitle(doc.title.toHtmlEscaped());
    svg.setDescription(doc.description.toHtmlEscaped());
}

void describePdf(QPdfWriter& pdf, const VectorDocument& doc, const QString& creator) {
    pdf.setTitle(doc.title);
    pdf.setCreator(creator);
    // The document information has no description; the XMP metadata carries it.
    const auto alt = [](const char* tag, const QString& text) {
        // Builds one language-alternative entry: %1 fills both the opening and the closing element
        // name, and the text is escaped because it lands inside XML.
        return QStringLiteral(
                   "   <dc:%1><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li>"
                   "</rdf:Alt></dc:%1>\n")
            .arg(QLatin1String(tag), text.toHtmlEscaped());
    };
    const QString xmp = QStringLiteral(
                            "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                            " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                            "  <rdf:Description rdf:about=\"\"\n"
                            "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                            "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n") +
                        alt("title", doc.title) + alt("description", doc.description) +
                        QStringLiteral(
                            "   <xmp:CreatorTool>%1</xmp:CreatorTool>\n"
                            "  </rdf:Description>\n"
                            " </rdf:RDF>\n"
                            "</x:xmpmeta>\n"
                            "<?xpacket end=\"w\"?>")
                            .arg(creator.toHtmlEscaped());
    // The packet goes to the writer as UTF-8 bytes, the encoding its byte order mark declares.
    pdf.setDocumentXmpMetadata(xmp.toUtf8());
}

SvgTidy::SvgTidy(QIODevice* target) : m_target(target) {
    // Opened write-only at once, so the generator can write to it as soon as it becomes its output
    // device; reads always fail, as readData returns -1.
    open(QIODevice::WriteOnly);
}

bool SvgTidy::finish() {
    // pass(true) flushes everything still held and treats any open group as not empty; m_failed
    // also reports a failure from an earlier write.
    return pass(true) && !m_failed;
}

qint64 SvgTidy::writeData(const char* data, qint64 len) {
    // Everything goes into m_held first and pass decides how much can go on; returning -1 tells
    // the generator that the target has failed.
    m_held.append(data, static_cast<int>(len));
    return pass(false) ? len : -1;
}

bool SvgTidy::put(const QByteArray& bytes) {
    // An empty chunk writes nothing but still reports an earlier failure.
    if (bytes.isEmpty()) return !m_failed;
    // A short write counts as a failure, and the failure sticks: once m_failed is set, every later
    // put returns false.
    if (m_target->write(bytes) != bytes.size()) m_failed = true;
    return !m_failed;
}

// Loops over each "<g " in the held bytes: text before it is passed on, and the group is then
// dropped, kept back or passed on tag by tag. Example: with held bytes <g fill="a>b"> </g>x, the
// quoted '>' is skipped and everything through </g> is dropped; "x" then stays held until more
// arrives or finish.
bool SvgTidy::pass(bool atEnd) {
    static const QByteArray kOpen("<g "), kClose("</g>");
    for (;;) {
        const int g = m_held.indexOf(kOpen);
        if (g < 0) {
            // The end may be the start of the next group.
            const int keep = atEnd ? 0 : std::min(kOpen.size() - 1, m_held.size());
            const bool ok = put(m_held.left(m_held.size() - keep));
            m_held.remove(0, m_held.size() - keep);
            return ok;
        }
        if (!put(m_held.left(g))) return false;
        m_held.remove(0, g);
        // The opening tag ends at the first '>' outside an attribute value.
        int close = -1;
        bool quoted = false;
        // A double quote toggles the flag, so a '>' inside an attribute value does not end the
        // tag.
        for (int i = kOpen.size(); i < m_held.size() && close < 0; ++i) {
            if (m_held[i] == '"') quoted = !quoted;
            if (m_held[i] == '>' && !quoted) close = i;
        }
        int next = close + 1;
        while (close >= 0 && next < m_held.size() && std::isspace(uchar(m_held[next]))) ++next;
        const QByteArray after = close < 0 ? QByteArray() : m_held.mid(next, kClose.size());
        if (close >= 0 && after == kClose) {  // empty: dropped
            m_held.remove(0, next + kClose.size());
            continue;
        }
        // Still undecided while the tag is unfinished, or while the bytes after it are nothing yet
        // or a proper prefix of "</g>" such as "</". The group stays held, and at the end it is
        // passed on as it stands.
        if (close < 0 || (after.size() < kClose.size() && kClose.startsWith(after))) {
            if (!atEnd) return true;  // not decided yet
            const bool ok = put(m_held);
            m_held.clear();
            return ok;
        }
        // The group has content, so only its opening tag is passed on and the scan resumes after
        // it; an empty group nested inside is still found.
        if (!put(m_held.left(close + 1))) return false;
        m_held.remove(0, close + 1);
    }
}

}  // namespace chart
