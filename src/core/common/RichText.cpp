#include "common/RichText.h"

#include "common/Cp932.h"

#include <QSet>

#include <vector>

namespace mdr::richtext {

namespace {

// Destinations whose contents are no part of the text.
const QSet<QByteArray>& skippedDestinations() {
    // A group whose first control word is one of these names loses all its text, including
    // everything nested inside it.
    static const QSet<QByteArray> names = {
        "fonttbl",
        "colortbl",
        "stylesheet",
        "info",
        "pict",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "fldinst",
        "object",
        "listtable",
        "listoverridetable",
        "rsidtbl",
        "generator",
        "xmlnstbl",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "filetbl",
        "revtbl",
        "footnote",
        "pgdsctbl",
        "mmathPr",
        "nonshppict",
        "userprops",
        "docvar",
        "template",
        "private",
    };
    return names;
}

struct GroupState {
    bool skip = false;
    int unicodeSkip = 1;  // \ucN: replacement characters after each \uN
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    // A base state is pushed first and never popped, so an unbalanced '}' cannot empty the stack.
    QString run() {
        groups_.push_back(GroupState());
        while (pos_ < bytes_.size()) {
            const char c = bytes_.at(pos_);
            if (c == '{') {
                ++pos_;
                flushBytes();
                groups_.push_back(groups_.back());
                groupStart_ = true;
                continue;
            }
            if (c == '}') {
                ++pos_;
                flushBytes();
                if (groups_.size() > 1) groups_.pop_back();
                groupStart_ = false;
                pendingSkip_ = 0;
                continue;
            }
            if (c == '\\') {
                ++pos_;
                controlSequence();
                groupStart_ = false;
                continue;
            }
            ++pos_;
            groupStart_ = false;
            // Raw line breaks in RTF are layout only; breaks in the text come from \par and
            // similar words.
            if (c == '\r' || c == '\n') continue;
            plainByte(c);
        }
        flushBytes();
        while (text_.endsWith(QLatin1Char('\n'))) text_.chop(1);
        return text_;
    }

private:
    GroupState& group() { return groups_.back(); }

    // A character of the text that a \uN may have to skip as its replacement.
    bool skipReplacement() {
        if (pendingSkip_ <= 0) return false;
        --pendingSkip_;
        return true;
    }

    void plainByte(char c) {
        // Replacements are counted per byte here, and a \'xx escape counts as one byte.
        if (skipReplacement() || group().skip) return;
        pending_.append(c);
    }

    void append(const QString& text) {
        flushBytes();
        if (!group().skip) text_ += text;
    }

    void flushBytes() {
        if (pending_.isEmpty()) return;
        // The whole batch is decoded at once; after \ansicpg names a page other than 932 or 0, the
        // bytes are read as Latin-1.
        text_ += singleByteCodePage_ ? QString::fromLatin1(pending_) : cp932::decode(pending_);
        pending_.clear();
    }

    void controlSequence() {
        if (pos_ >= bytes_.size()) return;
        const char c = bytes_.at(pos_);
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < bytes_.size() && isLetter(bytes_.at(pos_))) ++pos_;
        const QByteArray word = bytes_.mid(start, pos_ - start);
        bool hasParameter = false;
        long long parameter = 0;
        if (pos_ < bytes_.size() && (bytes_.at(pos_) == '-' || isDigit(bytes_.at(pos_)))) {
            const qsizetype numberStart = pos_;
            if (bytes_.at(pos_) == '-') ++pos_;
            while (pos_ < bytes_.size() && isDigit(bytes_.at(pos_)) && pos_ - numberStart < 12) ++pos_;
            parameter = bytes_.mid(numberStart, pos_ - numberStart).toLongLong(&hasParameter);
        }
        if (pos_ < bytes_.size() && bytes_.at(pos_) == ' ') ++pos_;  // the delimiter belongs to the word
        controlWord(word, hasParameter, parameter);
    }

    void controlSymbol(char c) {
        switch (c) {
            case '\'': {
                // Up to two characters are consumed as hex; when they are not valid hex, nothing
                // is added.
                const QByteArray hex = bytes_.mid(pos_, 2);
                pos_ += hex.size();
                bool ok = false;
                const int value = hex.toInt(&ok, 16);
                if (ok) plainByte(static_cast<char>(value));
                return;
            }
            // \* marks the rest of the group as an optional destination, which is dropped whole.
            case '*':
                group().skip = true;
                return;
            case '\\':
            case '{':
            case '}':
                plainByte(c);
                return;
            case '~':
                textCharacter(QChar(0x00A0));
                return;
            case '_':
                textCharacter(QChar(0x2011));
                return;
            // A backslash before a raw line break is a paragraph break, unlike a bare line break.
            case '\r':
            case '\n':
                textCharacter(QLatin1Char('\n'));
                return;
            default:
                return;  // "\-" (optional hyphen) and unknown symbols
        }
    }

    void textCharacter(QChar ch) {
        if (skipReplacement()) return;
        append(QString(ch));
    }

    void controlWord(const QByteArray& word, bool hasParameter, long long parameter) {
        // groupStart_ is still true only for the first control word after '{'.
        if (groupStart_ && skippedDestinations().contains(word)) {
            group().skip = true;
            return;
        }
        if (word == "par" || word == "line" || word == "sect" || word == "page") {
            textCharacter(QLatin1Char('\n'));
        } else if (word == "tab") {
            textCharacter(QLatin1Char('\t'));
        } else if (word == "u" && hasParameter) {
            long long code = parameter;
            if (code < 0) code += 65536;
            pendingSkip_ = 0;
            if (code >= 0 && code <= 0xFFFF) append(QString(QChar(static_cast<char16_t>(code))));
            pendingSkip_ = group().unicodeSkip;
        } else if (word == "uc" && hasParameter) {
            // Clamped to 0..16 replacement characters.
            group().unicodeSkip = static_cast<int>(qBound(0LL, parameter, 16LL));
        } else if (word == "ansicpg" && hasParameter) {
            // Only 932 or 0 keeps CP932 decoding; any other page decodes bytes as Latin-1 from
            // here on.
            singleByteCodePage_ = parameter != 932 && parameter != 0;
        } else if (word == "bin" && hasParameter) {
            flushBytes();
            // \binN skips N raw bytes, bounded by the bytes left.
            pos_ += qBound(0LL, parameter, static_cast<long long>(bytes_.size() - pos_));
        } else if (word == "emdash") {
            textCharacter(QChar(0x2014));
        } else if (word == "endash") {
            textCharacter(QChar(0x2013));
        } else if (word == "lquote") {
            textCharacter(QChar(0x2018));
        } else if (word == "rquote") {
            textCharacter(QChar(0x2019));
        } else if (word == "ldblquote") {
            textCharacter(QChar(0x201C));
        } else if (word == "rdblquote") {
            textCharacter(QChar(0x201D));
        } else if (word == "bullet") {
            textCharacter(QChar(0x2022));
        }
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    const QByteArray& bytes_;
    qsizetype pos_ = 0;
    std::vector<GroupState> groups_;
    bool groupStart_ = false;  // the next control word opens the group (a destination)
    int pendingSkip_ = 0;
    bool singleByteCodePage_ = false;
    QByteArray pending_;  // bytes of the code page not yet decoded (a character may span two escapes)
    QString text_;
};

// Every byte becomes a lowercase \'xx escape; Reader reads the hex in either case.
void appendEscapedBytes(QByteArray& out, const QByteArray& bytes) {
    static const char kHex[] = "0123456789abcdef";
    for (char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        out += "\\'";
        out += kHex[value >> 4];
        out += kHex[value & 0x0F];
    }
}

}  // namespace

// Leading whitespace is ignored before the "{\rtf" signature.
bool isRichText(const QByteArray& bytes) { return bytes.trimmed().startsWith("{\\rtf"); }

QString plainText(const QByteArray& document) {
    if (!isRichText(document)) {
        // Bytes that are not RTF are read as CP932, with Windows line breaks turned into "\n".
        QString text = cp932::decode(document);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        return text;
    }
    return Reader(document).run();
}

QByteArray fromPlainText(const QString& text) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray out =
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 IPAexGothic;}}\n"
        "\\uc1\\pard\\f0\\fs20 ";
    for (qsizetype i = 0; i < normalized.size(); ++i) {
        const QChar ch = normalized.at(i);
        const char16_t unit = ch.unicode();
        if (unit == '\n') {
            out += "\\par\n";
        } else if (unit == '\t') {
            out += "\\tab ";
        } else if (unit == '\\' || unit == '{' || unit == '}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else if (unit < 0x20) {
            continue;  // other control characters are no text
        } else {
            const QByteArray bytes = ch.isSurrogate() ? QByteArray() : cp932::encode(QString(ch));
            if (!bytes.isEmpty() && cp932::decode(bytes) == QString(ch)) {
                appendEscapedBytes(out, bytes);
            } else {
                out += "\\u" + QByteArray::number(static_cast<qint16>(unit)) + '?';
            }
        }
    }
    // The final \par ends the last line, and Reader drops the trailing break it produces.
    out += "\\par\n}\n";
    return out;
}

}  // namespace mdr::richtext
