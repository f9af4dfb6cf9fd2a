/*
 * Reads the embedded manual texts, parses them, and either renders them as man(7) markup or checks
 * them against the command registry. parse takes the leading run of lines as the forms of use and
 * splits the rest at blank lines into blocks. toBlock classifies each block as a list, a literal
 * or a paragraph. renderForms and renderBlocks emit roff; escaped, styled and textLine handle
 * escaping, bold or italic words, and lines that start with a control character. manualPage joins
 * the general text with every registered command's help, and manualProblems cross-checks the texts
 * against the registrations.
 */
#include "Manual.h"
#include "Command.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace rzt::cli {

namespace {

// These ":/" paths point into the Qt resource system, where the texts are embedded.
const QString kGeneral = QStringLiteral(":/manual/rzt-cli.txt");
const QString kCommands = QStringLiteral(":/manual/comandos");

QString readText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a null string. commandHelp relies on this to fall back to
    // the registration's usage.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

struct Item
{
    QString tag;
    QStringList text;
};

struct Block
{
    enum Kind { Paragraph, Literal, List } kind = Paragraph;
    QString heading;
    QStringList lines;
    QList<Item> items;
};

struct Parsed
{
    QStringList forms;
    QList<Block> blocks;
};

// Only spaces count as indentation, so a tab counts as content.
qsizetype indentOf(const QString& line)
{
    qsizetype n = 0;
    while (n < line.size() && line[n] == u' ')
        ++n;
    return n;
}

Block toBlock(const QStringList& lines)
{
    Block b;
    // The check runs over the lines after the first. For a one-line block the range is empty and
    // all_of is true, which is why the size > 1 test below is needed.
    const bool restIndented =
        std::all_of(lines.begin() + 1, lines.end(), [](const QString& l) { return indentOf(l) > 0; });
    if (lines.size() > 1 && indentOf(lines[0]) == 0 && lines[0].endsWith(u':') && restIndented) {
        b.kind = Block::List;
        b.heading = lines[0].chopped(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString content = lines[i].trimmed();
            // A line indented four or more spaces continues the previous item. If no item exists
            // yet, even a deeply indented line starts a new one.
            if (indentOf(lines[i]) >= 4 && !b.items.isEmpty()) {
                b.items.last().text << content;
                continue;
            }
            // "tag  text": the text may start on the tag's line after two spaces.
            const qsizetype gap = content.indexOf(QLatin1String("  "));
            Item item;
            // Worked example: the line "  --modo M  Escolhe" trims to "--modo M  Escolhe". The gap
            // is found at 8, so the tag is "--modo M" and the text is "Escolhe". A line without
            // two spaces in a row becomes a tag with no text.
            item.tag = gap < 0 ? content : content.left(gap);
            if (gap >= 0) item.text << content.mid(gap).trimmed();
            b.items << item;
        }
    } else if (std::all_of(lines.begin(), lines.end(), [](const QString& l) { return indentOf(l) > 0; })) {
        b.kind = Block::Literal;
        qsizetype common = indentOf(lines[0]);
        for (const QString& l : lines)
            common = std::min(common, indentOf(l));
        for (const QString& l : lines)
            b.lines << l.mid(common);
    } else {
        for (const QString& l : lines)
            b.lines << l.trimmed();
    }
    return b;
}

Parsed parse(const QString& text)
{
    Parsed out;
    QStringList lines = text.split(u'\n');
    for (QString& l : lines) {
        // Stripping trailing whitespace, including \r, makes a line of only spaces count as blank
        // in the isEmpty tests below.
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    }
    qsizetype i = 0;
    // The forms are the lines before the first blank one. A text that starts with a blank line has
    // no forms, and manualProblems reports that.
    for (; i < lines.size() && !lines[i].isEmpty(); ++i)
        out.forms << lines[i].trimmed();
    while (i < lines.size()) {
        // Runs of blank lines are skipped, so several blank lines still separate just two blocks.
        while (i < lines.size() && lines[i].isEmpty())
            ++i;
        QStringList block;
        for (; i < lines.size() && !lines[i].isEmpty(); ++i)
            block << lines[i];
        if (!block.isEmpty()) out.blocks << toBlock(block);
    }
    return out;
}

QString escaped(QString s)
{
    // Backslashes must be escaped first. Otherwise the backslash added by "\-" would be doubled
    // into "\e-".
    s.replace(u'\\', QLatin1String("\\e"));
    s.replace(u'-', QLatin1String("\\-"));
    return s;
}

// A text line must not start with a control character.
QString textLine(const QString& s)
{
    return s.startsWith(u'.') || s.startsWith(u'\'') ? QLatin1String("\\&") + s : s;
}

// Only the part before the first '.' is examined, and it must hold at least two letters, all of
// them capitals. So "ARQUIVO.bkp" is a placeholder, while "--volume", "X" and "0" are not.
bool isPlaceholder(const QString& word)
{
    int letters = 0;
    for (const QChar c : word.section(u'.', 0, 0)) {
        if (!c.isLetter()) continue;
        if (!c.isUpper()) return false;
        ++letters;
    }
    return letters >= 2;
}

// A form of use or an item tag: placeholders in italics, literal words in bold,
// brackets, bars and quotes as they are.
QString styled(const QString& text, bool allLiteral)
{
    // The space is one of the separators, so each word is styled on its own. For example, "lista
    // ARQUIVO.bkp" becomes "\fBlista\fR \fIARQUIVO.bkp\fR".
    static const QString punctuation = QStringLiteral(" []|\"'()…");
    QString out;
    QString word;
    const auto flush = [&] {
        if (word.isEmpty()) return;
        // allLiteral forces bold even for words in capitals. It is used for items under an
        // "Exemplo" heading.
        const bool italic = !allLiteral && isPlaceholder(word);
        out +=
            (italic ? QLatin1String("\\fI") : QLatin1String("\\fB")) + escaped(word) + QLatin1String("\\fR");
        word.clear();
    };
    for (const QChar c : text) {
        if (punctuation.contains(c)) {
            flush();
            out += escaped(QString(c));
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

// With sections on, a list heading becomes an upper-cased .SH section of the page. With it off, as
// inside a command's subsection, the heading becomes a bold paragraph.
void renderBlocks(QStringList& out, const QList<Block>& blocks, bool sections)
{
    for (const Block& b : blocks) {
        switch (b.kind) {
        case Block::Paragraph:
            out << QStringLiteral(".PP") << textLine(escaped(b.lines.join(u' ')));
            break;
        case Block::Literal:
            out << QStringLiteral(".PP") << QStringLiteral(".RS") << QStringLiteral(".nf");
            for (const QString& l : b.lines)
                out << textLine(escaped(l));
            out << QStringLiteral(".fi") << QStringLiteral(".RE");
            break;
        case Block::List: {
            if (sections)
                out << QStringLiteral(".SH \"%1\"").arg(escaped(b.heading.toUpper()));
            else
                out << QStringLiteral(".PP")
                    << textLine(QStringLiteral("\\fB%1\\fR").arg(escaped(b.heading)));
            // startsWith also matches "Exemplos" and any other heading that begins with "Exemplo".
            const bool examples = b.heading.startsWith(QLatin1String("Exemplo"));
            for (const Item& item : b.items) {
                out << QStringLiteral(".TP") << textLine(styled(item.tag, examples));
                if (!item.text.isEmpty()) out << textLine(escaped(item.text.join(u' ')));
            }
            break;
        }
        }
    }
}

void renderForms(QStringList& out, const QStringList& forms)
{
    // The .nf/.fi pair turns filling off, so each form of use keeps its own line.
    out << QStringLiteral(".nf");
    for (const QString& f : forms)
        out << textLine(styled(f, false));
    out << QStringLiteral(".fi");
}

bool registered(const QString& name)
{
    return commands().count(name) > 0;
}

} // namespace

QString manualText(const QString& command)
{
    // An empty name, or one containing '/', is refused. This keeps the name inside the commands
    // folder, and the result is a null string.
    if (command.isEmpty() || command.contains(u'/')) return QString();
    return readText(QStringLiteral("%1/%2.txt").arg(kCommands, command));
}

QStringList manualCommands()
{
    QStringList names;
    // The folder is listed sorted by name, and chopped(4) removes the ".txt" extension.
    for (const QString& file : QDir(kCommands).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

QStringList manualProblems()
{
    QStringList problems;
    const QStringList texts = manualCommands();
    for (const auto& [name, info] : commands()) {
        if (!texts.contains(name))
            problems << QStringLiteral("O comando %1 não tem texto no manual (docs/manual/comandos/%1.txt).")
                            .arg(name);
    }
    for (const QString& name : texts) {
        if (!registered(name)) {
            problems
                << QStringLiteral("O texto docs/manual/comandos/%1.txt não é de nenhum comando.").arg(name);
            continue;
        }
        const QStringList forms = parse(manualText(name)).forms;
        const QString start = QStringLiteral("rzt-cli %1").arg(name);
        // Each form must be "rzt-cli name" exactly or followed by a space. So "rzt-cli arquivos"
        // does not pass for the command "arquivo", and a text with no forms fails.
        const bool formsOk =
            !forms.isEmpty() && std::all_of(forms.begin(), forms.end(), [&](const QString& f) {
                return f == start || f.startsWith(start + u' ');
            });
        if (!formsOk)
            problems
                << QStringLiteral("O texto de %1 não começa pelas formas de uso (%2 …).").arg(name, start);
    }
    return problems;
}

QString commandHelp(const QString& command)
{
    const QString text = manualText(command);
    if (!text.isNull()) return text;
    const auto it = commands().find(command);
    if (it == commands().end()) return QString();
    // For a command without a text, the help has the shape "rzt-cli arquivo <usage>", a blank
    // line, then the description. An unknown command gives a null string.
    return QStringLiteral("rzt-cli %1 %2\n\n%3\n").arg(command, it->second.usage, it->second.description);
}

QString roffFromText(const QString& text)
{
    const Parsed parsed = parse(text);
    QStringList out;
    renderForms(out, parsed.forms);
    renderBlocks(out, parsed.blocks, false);
    // The result ends with a newline. manualPage removes it before joining, so that no blank line
    // appears between parts.
    return out.join(u'\n') + u'\n';
}

QString manualPage(const QString& version)
{
    const Parsed general = parse(readText(kGeneral));
    // The general blocks before the first list go under DESCRIÇÃO. That list and every block after
    // it come after COMANDOS. With no list at all, every block goes under DESCRIÇÃO.
    const auto firstSection = std::find_if(general.blocks.begin(), general.blocks.end(),
                                           [](const Block& b) { return b.kind == Block::List; });

    QStringList out;
    out << QStringLiteral("'\\\" -*- coding: UTF-8 -*-")
        << QStringLiteral(".\\\" Made by `rzt-cli ajuda --roff` from docs/manual: edit the texts there.")
        << QStringLiteral(".TH RZT\\-CLI 1 \"\" \"RZT %1\" \"Comandos do RZT\"").arg(escaped(version))
        // Hyphenation patterns are English ones: no hyphenation at all.
        << QStringLiteral(".nh") << QStringLiteral(".SH NOME")
        << QStringLiteral("rzt\\-cli \\- comandos sem janela do RZT") << QStringLiteral(".SH SINOPSE");
    renderForms(out, general.forms);
    out << QStringLiteral(".SH DESCRIÇÃO");
    renderBlocks(out, QList<Block>(general.blocks.begin(), firstSection), true);
    out << QStringLiteral(".SH COMANDOS");
    // commands() is a std::map, so the subsections follow the command names in sorted order.
    for (const auto& [name, info] : commands()) {
        out << QStringLiteral(".SS %1").arg(escaped(name));
        out << roffFromText(commandHelp(name)).chopped(1);
    }
    renderBlocks(out, QList<Block>(firstSection, general.blocks.end()), true);
    return out.join(u'\n') + u'\n';
}

} // namespace rzt::cli
