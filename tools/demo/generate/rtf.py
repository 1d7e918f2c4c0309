"""Small RTF 1 texts (Windows-1252, plain ASCII with hex escapes) and SQL
literals for the demo data."""
def esc(text):
    out = []
    for ch in text:
        if ch == '\\': out.append('\\\\')
        elif ch == '{': out.append('\\{')
        elif ch == '}': out.append('\\}')
        elif ch == '\t': out.append('\\tab ')
        elif ord(ch) < 128: out.append(ch)
        else:
            b = ch.encode('cp1252')
            out.append("\\'%02x" % b[0])
    return ''.join(out)

def para(text, align='j', size=24, bold=False, italic=False, indent=0, first=0, after=120, font=0):
    a = {'l': '\\ql', 'c': '\\qc', 'r': '\\qr', 'j': '\\qj'}[align]
    fmt = '\\f%d\\fs%d' % (font, size)
    if bold: fmt += '\\b'
    if italic: fmt += '\\i'
    ind = ''
    if indent: ind += '\\li%d' % indent
    if first: ind += '\\fi%d' % first
    return '\\pard%s%s\\sa%d\\plain%s %s\\par' % (a, ind, after, fmt, esc(text))

def doc(body, header=None, footer=None, margins=(1701, 1134, 1417, 1134)):
    l, r, t, b = margins
    parts = ['{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046',
             '{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}',
             '{\\colortbl;\\red0\\green0\\blue0;\\red209\\green209\\blue209;}',
             '\\paperw11906\\paperh16838\\margl%d\\margr%d\\margt%d\\margb%d\\headery709\\footery709' % (l, r, t, b),
             '\\sectd']
    if header:
        parts.append('{\\header ' + '\n'.join(header) + '}')
    if footer:
        parts.append('{\\footer ' + '\n'.join(footer) + '}')
    parts.extend(body)
    parts.append('}')
    return '\n'.join(parts)

def sql(s):
    if s is None: return 'NULL'
    if isinstance(s, (int, float)): return repr(s)
    return "'" + s.replace("'", "''") + "'"
