#!/usr/bin/env python3
"""Builds the writer's data files and the help pages of both programs from the sources in content/.

    tools/gen_content.py          writes data/writer/ and data/help/
    tools/gen_content.py --check  writes nothing; fails when a shipped file differs from its source

Sources (UTF-8 plain text; a line starting with "#" is a comment unless it starts with "## ", a help
page's sub-heading; blank lines separate nothing):
  content/writer/plan.txt      the outline and the template: "= Title" starts a top-level item, "=="
                               and "===" deeper ones ("= Title | Heading" prints another heading);
                               the lines under an item are its section (see PLAN MARKUP below)
  content/writer/advice.txt    "@ N Title" then the advice of item N (see ADVICE MARKUP)
  content/writer/start.txt     "@ startup.rtf" and "@ startup.kvt", each a document in advice markup
  content/writer/examples.txt  "@ N Title" then the worked example of item N, in help markup
  content/help/<book>.txt      "@ CONTEXT Title" (or "@@" for a sub-topic) then a help page
  content/writer/words.txt     the words of these texts that the British dictionary lacks, one a
                               line; shipped as the spelling check's own word list "british.vtd"

PLAN MARKUP, one paragraph a line: "! text" a red hidden note; "- text" a bullet; "^ text" centred;
"^+ text" a large bold centred line; "<page>" a page break; "<contents>" the list of chapters.
Inline: "[text]" blue text to replace (a choice "[a/b/c]", the date "[DATE]"), "{co}" the company
name, "{addr1}".."{addr5}", "{tel}", "{fax}", "{author}", "{date}", "{md}" the plan's details,
"**text**" bold.
ADVICE MARKUP: "- text" a bullet, "Tip: text" the closing tip, any other line a paragraph; "**bold**".
HELP MARKUP: "## text" a sub-heading, "- text" a bullet, "> text" a boxed example line, any other
line a paragraph; "**bold**", "[[CONTEXT|text]]" a link to another page of the same book.
"""
import html
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
WRITER_OUT = os.path.join("data", "writer")
HELP_OUT = os.path.join("data", "help")

SPREADSHEET_ITEM = "Marketing Budget Spreadsheet"
FIRST_SECTION_TAG = 99
NOTE_TAG, NOTE_COLOUR, BLUE_COLOUR = 999, 12, 9
FIELD_TAGS = {"co": 1001, "addr1": 2001, "addr2": 2002, "addr3": 2003, "addr4": 2004, "addr5": 2005,
              "tel": 2006, "fax": 2007, "author": 2008, "date": 2009, "md": 2010}
FIELD_TEXT = {"co": "Company Name", "addr1": "Address line 1", "addr2": "Address line 2",
              "addr3": "Address line 3", "addr4": "Address line 4", "addr5": "Address line 5",
              "tel": "telephone", "fax": "fax", "author": "author", "date": "date",
              "md": "Managing Director"}
# The help context of the example of each navigator item; 57 and 58 share one page.
EXAMPLE_CONTEXTS = {
    3: 98, 4: 99, 5: 2, 6: 3, 7: 5, 8: 7, 9: 9, 10: 10, 11: 11, 12: 13, 13: 15, 14: 17, 15: 18,
    16: 20, 17: 22, 18: 23, 19: 25, 20: 27, 21: 29, 22: 30, 23: 31, 24: 33, 25: 34, 26: 36,
    27: 38, 28: 40, 29: 41, 30: 43, 31: 100, 32: 44, 33: 46, 34: 48, 35: 50, 36: 52, 37: 54,
    38: 56, 39: 58, 40: 60, 41: 61, 42: 63, 43: 65, 44: 66, 45: 68, 46: 70, 47: 71, 48: 73,
    49: 74, 50: 75, 51: 77, 52: 79, 53: 81, 54: 82, 55: 83, 56: 84, 57: 86, 58: 86, 59: 87,
    60: 88, 61: 89, 62: 90, 63: 91, 64: 92, 65: 94, 66: 102, 67: 103}

# The right tab stop of the page numbers on the contents page, in twips from the left margin. Layout
# passes over a stop that lies beyond the text's right edge, so the stop must lie within the
# narrowest text that Page Setup gives: margins of 1.5 inches on A4 or Letter, less the edge that
# a printer cannot print on, leave about 4.75 inches.
CONTENTS_PAGE_STOP = 6480

RTF_START = ("{\\rtf1\\ansi\\deff0\\deflang1033\r\n{\\fonttbl\r\n{\\f0\\fswiss\\fcharset0 Arial;}\r\n}\r\n")
COLOUR_TABLE = ("{\\colortbl\r\n"
                "\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red0\\green128\\blue0;\\red0\\green128\\blue128;\r\n"
                "\\red128\\green0\\blue0;\\red128\\green0\\blue128;\\red128\\green128\\blue0;\\red192\\green192\\blue192;\r\n"
                "\\red128\\green128\\blue128;\\red0\\green0\\blue255;\\red0\\green255\\blue0;\\red0\\green255\\blue255;\r\n"
                "\\red255\\green0\\blue0;\\red255\\green0\\blue255;\\red255\\green255\\blue0;\\red255\\green255\\blue255;\r\n"
                "}\r\n")


class SourceError(Exception):
    pass


def source_lines(path):
    """The lines of a source file with comments and blank lines left out, with their line numbers."""
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            line = line.rstrip()
            if line and (not line.startswith("#") or line.startswith("## ")):
                yield number, line


def blocks(path, pattern=r"@(@?) (\S+)(?: (.*))?$"):
    """The "@ key title" blocks of a source file: (level, key, title, lines)."""
    result = []
    for number, line in source_lines(path):
        match = re.match(pattern, line)
        if match:
            result.append([1 if match.group(1) else 0, match.group(2), (match.group(3) or "").strip(), []])
        elif not result:
            raise SourceError(f"{path}:{number}: text before the first block")
        else:
            result[-1][3].append(line)
    return result


# ---- RTF -------------------------------------------------------------------------------------

def rtf_text(text):
    """Text escaped for the control's reader: ASCII, with Windows-1252 characters as hex escapes."""
    out = []
    for char in text:
        if char == "\t":
            out.append("\\tab ")
        elif char in "\\{}":
            out.append("\\" + char)
        elif 32 <= ord(char) < 127:
            out.append(char)
        else:
            try:
                code = char.encode("cp1252")
            except UnicodeEncodeError:
                raise SourceError(f"character {char!r} has no Windows-1252 code")
            out.append("\\'%02x" % code[0])
    return "".join(out)


def inline_runs(text, fields=True):
    """Splits a line into runs: (text, attributes), attributes a dict of cf, ht, b."""
    runs = []
    bold = False
    pattern = r"(\*\*|\[[^\[\]]*\]|\{[a-z0-9]+\})" if fields else r"(\*\*)"
    for piece in re.split(pattern, text):
        if not piece:
            continue
        if piece == "**":
            bold = not bold
        elif fields and piece.startswith("["):
            options = piece[1:-1]
            if not options or any(not option.strip() for option in options.split("/")):
                raise SourceError(f"empty choice in {piece}")
            runs.append((piece, {"cf": BLUE_COLOUR, "ht": 1, "b": bold}))
        elif fields and piece.startswith("{"):
            name = piece[1:-1]
            if name not in FIELD_TAGS:
                raise SourceError(f"unknown field {piece}")
            runs.append((FIELD_TEXT[name], {"cf": 0, "ht": FIELD_TAGS[name], "b": bold}))
        else:
            if fields and ("[" in piece or "]" in piece):
                raise SourceError(f"nested or unmatched bracket in {text!r}")
            runs.append((piece, {"cf": 0, "ht": 0, "b": bold}))
    if bold:
        raise SourceError(f"unclosed ** in {text!r}")
    return runs


def rtf_runs(runs, state):
    """The runs as flat RTF after a \\plain; state holds the current cf, ht and b."""
    out = []
    for text, attrs in runs:
        words = []
        if attrs["b"] != state["b"]:
            words.append("\\b" if attrs["b"] else "\\b0")
        if attrs["cf"] != state["cf"]:
            words.append("\\cf%d" % attrs["cf"])
        if attrs["ht"] != state["ht"]:
            words.append("\\RYXht%d" % attrs["ht"])
        state.update(attrs)
        out.append("".join(words) + (" " if words else "") + rtf_text(text))
    return "".join(out)


def paragraph(para_words, size, runs, tag=None, char_words="", lead_words=""):
    """One paragraph: its own format, then \\plain, the character words, and flat runs. The space
    after the last word is the word's delimiter, which the reader eats."""
    nt = "\\RYXnt%d" % tag if tag is not None else ""
    body = rtf_runs(runs, {"cf": 0, "ht": 0, "b": False})
    return "\\pard%s \\plain\\f0\\fs%d%s%s%s %s\\par\r\n" % (para_words, size, nt, char_words, lead_words, body)


def finish(paragraphs):
    """A document: the last paragraph is closed by the group's end, not by \\par."""
    text = "".join(paragraphs)
    assert text.endswith("\\par\r\n")
    return text[: -len("\\par\r\n")] + "}"


# ---- The outline and the template -------------------------------------------------------------

class Item:
    def __init__(self, number, level, title, heading):
        self.number, self.level, self.title, self.heading = number, level, title, heading
        self.lines = []

    @property
    def tag(self):
        return FIRST_SECTION_TAG if self.number == 1 else self.number - 1


def read_plan():
    items = []
    path = os.path.join(CONTENT, "writer", "plan.txt")
    for number, line in source_lines(path):
        match = re.match(r"(=+) (.+)$", line)
        if match:
            level = len(match.group(1)) - 1
            title, _, heading = (part.strip() for part in match.group(2).partition("|"))
            if level > (items[-1].level + 1 if items else 0):
                raise SourceError(f"{path}:{number}: item too deep")
            if len(title) > 32:
                raise SourceError(f"{path}:{number}: title longer than 32 characters")
            items.append(Item(len(items) + 1, level, title, heading or title))
        elif not items:
            raise SourceError(f"{path}:{number}: text before the first item")
        else:
            items[-1].lines.append(line)
    spreadsheet = [item for item in items if item.title == SPREADSHEET_ITEM]
    if len(spreadsheet) != 1 or spreadsheet[0].lines:
        raise SourceError(f"{path}: exactly one \"{SPREADSHEET_ITEM}\" item, with no section")
    return items


def navigator(items):
    lines = ["\t" * item.level + item.title + "\r\n" for item in items]
    return "".join(lines) + "\x1a"


def section(item, items):
    tag = item.tag
    out = []
    if item.number == 1:
        out.append(paragraph("\\RYXpt%d\\qc\\sl2160\\sa240" % tag, 40, [(item.heading, {"cf": 0, "ht": 0, "b": True})], tag))
    else:
        para, size = ("\\RYXpt%d\\sl360\\sa120" % tag, 28) if item.level == 0 else ("\\RYXpt%d\\sl240\\sa120" % tag, 24)
        out.append(paragraph(para, size, [(item.heading, {"cf": 0, "ht": 0, "b": True})], tag))
    for line in item.lines:
        if line.startswith("! "):
            note = [("Note: " + line[2:], {"cf": 0, "ht": 0, "b": False})]
            out.append(paragraph("\\sa120", 20, note, tag, "\\cf%d\\RYXv32000\\RYXht%d" % (NOTE_COLOUR, NOTE_TAG)))
        elif line.startswith("- "):
            out.append(paragraph("\\li240\\fi-240\\tx240\\sa60", 20, inline_runs(line[2:]), tag,
                                 lead_words="\\bullet\\tab"))
        elif line.startswith("^+ "):
            out.append(paragraph("\\qc\\sa240", 32, inline_runs(line[3:]), tag, "\\b"))
        elif line.startswith("^ "):
            out.append(paragraph("\\qc", 20, inline_runs(line[2:]), tag))
        elif line == "<page>":
            out.append("\\pard \\plain\\f0\\fs20\\RYXnt%d \\page\\par\r\n" % tag)
        elif line == "<contents>":
            for chapter in items:
                if chapter.level == 0 and chapter.number > 2:
                    runs = [(chapter.title + "\t", {"cf": 0, "ht": 0, "b": False}),
                            ("[page]", {"cf": BLUE_COLOUR, "ht": 1, "b": False})]
                    out.append(paragraph("\\tqr\\tx%d\\sa80" % CONTENTS_PAGE_STOP, 22, runs, tag))
        else:
            out.append(paragraph("\\sa120", 20, inline_runs(line), tag))
    return out


def template(items):
    paragraphs = []
    for item in items:
        if item.title != SPREADSHEET_ITEM:
            paragraphs.extend(section(item, items))
    return RTF_START + COLOUR_TABLE + finish(paragraphs)


# ---- Advice -----------------------------------------------------------------------------------

def advice_document(title, lines):
    out = []
    if title:
        out.append(paragraph("\\sa60", 20, [(title, {"cf": 0, "ht": 0, "b": True})]))
    for line in lines:
        if line.startswith("- "):
            out.append(paragraph("\\li240\\fi-240\\tx240\\sa40", 18, inline_runs(line[2:], False),
                                 lead_words="\\bullet\\tab"))
        elif line.startswith("Tip: "):
            tip = [("Tip:", {"cf": 0, "ht": 0, "b": False})]
            out.append(paragraph("\\sa60", 18, tip, char_words="\\i")[: -len("\\par\r\n")] + "\\i0  " +
                       rtf_runs(inline_runs(line[5:], False), {"cf": 0, "ht": 0, "b": False}) + "\\par\r\n")
        elif line.startswith("^ "):
            out.append(paragraph("\\qc\\sa120", 24, inline_runs(line[2:], False)))
        else:
            out.append(paragraph("\\sa60", 18, inline_runs(line, False)))
    return RTF_START + finish(out)


def read_advice(items):
    path = os.path.join(CONTENT, "writer", "advice.txt")
    files = {}
    for _, key, title, lines in blocks(path):
        number = int(key)
        if number < 1 or number > len(items) or items[number - 1].title != title:
            raise SourceError(f"{path}: advice \"{key} {title}\" names no navigator item")
        if f"{number}.adv" in files:
            raise SourceError(f"{path}: a second advice for item {number}")
        files[f"{number}.adv"] = advice_document(title, lines)
    return files


def read_words():
    path = os.path.join(CONTENT, "writer", "words.txt")
    words = set()
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            word = line.strip()
            if not word or word.startswith("#"):
                continue
            if not word.isascii() or " " in word:
                raise SourceError(f"{path}: \"{word}\" is not one plain word")
            words.add(word)
    return "".join(word + "\r\n" for word in sorted(words))


def read_start():
    path = os.path.join(CONTENT, "writer", "start.txt")
    return {key: advice_document("", lines) for _, key, _, lines in blocks(path)}


# ---- Help pages -------------------------------------------------------------------------------

PAGE_STYLE = ("body { font-family: 'DejaVu Sans', Arial, sans-serif; font-size: 10pt; }\n"
              "h1 { font-size: 15pt; color: #1f3a68; }\n"
              "h2 { font-size: 11pt; color: #1f3a68; margin-top: 12px; }\n"
              "table.example { background-color: #f3f6fb; border: 1px solid #9fb3d1; }\n")


def html_inline(text, book_pages):
    escaped = html.escape(text, quote=False)
    escaped = re.sub(r"\*\*(.+?)\*\*", r"<b>\1</b>", escaped)

    def link(match):
        target, label = match.group(1), match.group(2)
        if target not in book_pages:
            raise SourceError(f"link to a page that does not exist: {target}")
        return f'<a href="{target}.html">{label}</a>'

    return re.sub(r"\[\[(\w+)\|(.+?)\]\]", link, escaped)


def html_page(title, lines, book_pages, book_title):
    body = [f"<h1>{html.escape(title)}</h1>"]
    in_list = False
    for line in lines:
        if line.startswith("- "):
            if not in_list:
                body.append("<ul>")
                in_list = True
            body.append(f"<li>{html_inline(line[2:], book_pages)}</li>")
            continue
        if in_list:
            body.append("</ul>")
            in_list = False
        if line.startswith("## "):
            body.append(f"<h2>{html_inline(line[3:], book_pages)}</h2>")
        elif line.startswith("> "):
            body.append('<table class="example" width="100%" cellpadding="6"><tr><td>'
                        f"{html_inline(line[2:], book_pages)}</td></tr></table>")
        else:
            body.append(f"<p>{html_inline(line, book_pages)}</p>")
    if in_list:
        body.append("</ul>")
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
            f"<title>{html.escape(title if title == book_title else title + ' - ' + book_title)}</title>\n"
            f"<style>\n{PAGE_STYLE}</style></head>\n<body>\n" + "\n".join(body) + "\n</body></html>\n")


def help_book(name, book_title, entries):
    """entries: (level, page, title, lines); the first entry with page "index" is the contents page."""
    pages = {page for _, page, _, _ in entries}
    files = {}
    contents = []
    for level, page, title, lines in entries:
        files[f"{page}.html"] = html_page(title, lines, pages, book_title)
        if page != "index":
            contents.append(f"{level}\t{page}\t{title}\n")
    intro = next((lines for _, page, _, lines in entries if page == "index"), [])
    links = [f"- [[{page}|{title}]]" for _, page, title, _ in entries if page != "index"]
    files["index.html"] = html_page(book_title, intro + links, pages, book_title)
    files["contents.txt"] = f"{book_title}\n" + "".join(contents)
    return {os.path.join(HELP_OUT, name, file): text for file, text in files.items()}


def read_help_books():
    out = {}
    folder = os.path.join(CONTENT, "help")
    for file in sorted(os.listdir(folder) if os.path.isdir(folder) else []):
        if not file.endswith(".txt"):
            continue
        entries = [(level, key, title, lines) for level, key, title, lines in blocks(os.path.join(folder, file))]
        if not entries or entries[0][1] != "index":
            raise SourceError(f"{file}: the first block is \"@ index Title\"")
        book_title = entries[0][2]
        out.update(help_book(file[:-4], book_title, entries))
    return out


def read_examples(items):
    path = os.path.join(CONTENT, "writer", "examples.txt")
    entries = []
    seen = set()
    all_blocks = blocks(path)
    if not all_blocks or all_blocks[0][1] != "index":
        raise SourceError(f"{path}: the first block is \"@ index Title\"")
    book_title = all_blocks[0][2]
    entries.append((0, "index", book_title, all_blocks[0][3]))
    for _, key, title, lines in all_blocks[1:]:
        number = int(key)
        if number not in EXAMPLE_CONTEXTS or items[number - 1].title != title:
            raise SourceError(f"{path}: example \"{key} {title}\" names no item with an example")
        context = str(EXAMPLE_CONTEXTS[number])
        if context in seen:
            raise SourceError(f"{path}: a second example for item {number}")
        seen.add(context)
        level = 0 if items[number - 1].level == 0 else 1
        entries.append((level, context, title, lines))
    return help_book("exmplhlp", book_title, entries)


# ---- Everything -------------------------------------------------------------------------------

def generate():
    items = read_plan()
    files = {}
    writer = {"kv3.nav": navigator(items), "template.kv3": template(items)}
    writer.update(read_advice(items))
    writer.update(read_start())
    writer["kv3.ini"] = "[titles]\r\n\r\n[counter]\r\nno=1\r\n"
    writer["british.vtd"] = read_words()
    for name, text in writer.items():
        files[os.path.join(WRITER_OUT, name)] = text
    files[os.path.join(WRITER_OUT, "userdata", "Kv.kvs")] = writer["template.kv3"]
    if os.path.exists(os.path.join(CONTENT, "writer", "examples.txt")):
        files.update(read_examples(items))
    files.update(read_help_books())
    return files


def shipped_files():
    found = set()
    for folder in (WRITER_OUT, HELP_OUT):
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in names:
                found.add(os.path.relpath(os.path.join(base, name), ROOT))
    return found


def main(argv):
    check = "--check" in argv[1:]
    try:
        files = generate()
    except SourceError as error:
        print(f"gen_content: {error}", file=sys.stderr)
        return 2
    stale = sorted(shipped_files() - set(files))
    differing = []
    for relative, text in sorted(files.items()):
        path = os.path.join(ROOT, relative)
        data = text.encode("ascii" if relative.startswith(WRITER_OUT) else "utf-8")
        try:
            with open(path, "rb") as handle:
                same = handle.read() == data
        except OSError:
            same = False
        if same:
            continue
        differing.append(relative)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as handle:
                handle.write(data)
    if not check:
        for relative in stale:
            os.remove(os.path.join(ROOT, relative))
        return 0
    for relative in differing:
        print(f"gen_content: {relative} differs from its source", file=sys.stderr)
    for relative in stale:
        print(f"gen_content: {relative} is made from no source", file=sys.stderr)
    if differing or stale:
        print("gen_content: run tools/gen_content.py and commit what it writes", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
