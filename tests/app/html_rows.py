"""The rows of the tables in an HTML text as lists of cell texts (th and td alike)."""
import html.parser


class _Rows(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        if tag in ("td", "th"):
            self.cell = ""

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None


def table_rows(path):
    p = _Rows()
    with open(path, encoding="utf-8") as f:
        p.feed(f.read())
    return p.rows
