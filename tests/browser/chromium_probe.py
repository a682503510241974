# Debian's headless Chromium as the tests ask it what a page shows: the DOM after the page's scripts ran,
# or a picture, in a window of a given width; and the probe script that a test page ends with, which
# reports the rows of a table as a browser shows them. Shared by check-pages.py and the blog's check.
import json, re, shutil, subprocess, sys, tempfile

chromium = shutil.which('chromium') or shutil.which('chromium-browser')


class Browser:
    """One profile for a run, removed at its end. Only this computer is ever reached."""

    def __init__(self, who):
        if not chromium:
            sys.exit(f'{who}: chromium is not installed (scripts/install-deps installs it)')
        self.profile = tempfile.mkdtemp(prefix='harmona-chromium-')

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        shutil.rmtree(self.profile, ignore_errors=True)

    def browse(self, target, width=1280, screenshot=None):
        """The DOM of `target` (a file's path or an address) after its scripts ran, `width` pixels wide; or
        its picture, when `screenshot` names where it goes."""
        args = [chromium, '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
                '--hide-scrollbars', f'--user-data-dir={self.profile}', f'--window-size={width},900']
        args += [f'--screenshot={screenshot}'] if screenshot else ['--dump-dom']
        url = target if re.match(r'^[a-z]+://', target) else 'file://' + target
        done = subprocess.run(args + [url], capture_output=True, text=True, timeout=120)
        return done.stdout


# What the probe reports of a table: every row with its cells' kind, span, text (as shown) and alignment
# (as computed), a table inside a cell with its own rows; whether the page scrolls sideways, which cells
# wrap, and the table's size on the page.
PROBE = r'''
<script>
function alignOf(el) {
  const a = getComputedStyle(el).textAlign.replace('-webkit-', '').replace('-internal-', '');
  return a === 'start' ? 'left' : a;
}
function shown(t) { return t.replace(/\s+/g, ' ').trim(); }
function summary(table) {
  return Array.from(table.rows).map(row => Array.from(row.cells).map(cell => {
    const inner = cell.querySelector('table');
    const own = Array.from(cell.childNodes).filter(n => n.nodeType === 3).map(n => n.textContent).join('');
    return {kind: cell.tagName, span: cell.colSpan, text: shown(own), align: alignOf(cell),
            inner: inner ? {float: getComputedStyle(inner).cssFloat, rows: summary(inner)} : null};
  }));
}
function wrapped(table) {
  const out = [];
  for (const cell of table.querySelectorAll('td, th')) {
    for (const node of cell.childNodes) {
      if (node.nodeType !== 3 || !node.textContent.trim()) continue;
      const range = document.createRange(); range.selectNodeContents(node);
      const tops = new Set(Array.from(range.getClientRects()).map(r => Math.round(r.top)));
      if (tops.size > 1) out.push(shown(node.textContent));
    }
  }
  return out;
}
function report(table) {
  const pre = document.createElement('pre'); pre.id = 'report';
  if (!table) { pre.textContent = JSON.stringify({rows: null}); document.body.appendChild(pre); return; }
  const box = table.getBoundingClientRect();
  pre.textContent = JSON.stringify({rows: summary(table),
    pageScrollsSideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
    wrapped: wrapped(table),
    shown: {width: box.width, height: box.height, visible: getComputedStyle(table).visibility === 'visible'}});
  document.body.appendChild(pre);
}
</script>
'''


def report(dom, who='probe'):
    found = re.search(r'<pre id="report">(.*?)</pre>', dom, re.S)
    if not found:
        raise SystemExit(f'{who}: the page gave no report')
    text = found.group(1).replace('&lt;', '<').replace('&gt;', '>').replace('&quot;', '"').replace('&amp;', '&')
    return json.loads(text)


def texts(rows):
    """Each row's cell texts, a cell with a table inside it followed by that table's texts."""
    return [[c['text'] + (' ' + ' '.join(t for r in c['inner']['rows'] for t in (x['text'] for x in r)) if c['inner'] else '')
             for c in row] for row in rows]


def shift_jis_page(table_file, page):
    """A page that holds a Shift_JIS table file as a page declaring Shift_JIS would, ending with the probe."""
    with open(page, 'wb') as f:
        f.write(b'<!DOCTYPE html><html><head><meta charset="Shift_JIS"></head><body>')
        f.write(open(table_file, 'rb').read())
        f.write(PROBE.encode() + b'<script>report(document.querySelector("table"))</script></body></html>')
