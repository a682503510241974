#!/usr/bin/env python3
# What a browser shows of the program's tables, asked of a real one (Debian's headless Chromium):
#  - the table of the UTF-8 page and that of the Shift_JIS table file, wrapped in a page that declares
#    Shift_JIS, give the same rows, cell texts, column spans and alignments;
#  - on a phone's 360-pixel-wide screen the page itself does not scroll sideways and no cell's text wraps;
#  - the clipboard's HTML pasted into an editable page gives a table with the same cell texts as the file.
# It runs the demonstration for the files, and leaves pictures of the pages (360 and 1280 pixels wide)
# in the output folder to be looked at.
#
#   tests/browser/check-pages.py BUILD_DIR EXAMPLE_TABLE OUTPUT_FOLDER
import json, os, re, shutil, subprocess, sys, tempfile

build, example, out = sys.argv[1:4]
chromium = shutil.which('chromium') or shutil.which('chromium-browser')
if not chromium:
    sys.exit('check-pages: chromium is not installed (scripts/install-deps installs it)')
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
demo = subprocess.run([os.path.join(build, 'harmona_demo'), example, out], capture_output=True, text=True)
if demo.returncode != 0:
    sys.exit('check-pages: the demonstration failed: ' + demo.stderr)
profile = tempfile.mkdtemp(prefix='harmona-chromium-')

def browse(page, width=1280, screenshot=None):
    """The page's DOM after its scripts ran, in a window `width` pixels wide."""
    args = [chromium, '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--hide-scrollbars', f'--user-data-dir={profile}', f'--window-size={width},900']
    args += [f'--screenshot={screenshot}'] if screenshot else ['--dump-dom']
    done = subprocess.run(args + ['file://' + page], capture_output=True, text=True, timeout=120)
    return done.stdout

# What the script in each page reports: every row of the first table with its cells' kind, span, text
# (as shown) and alignment (as computed), a table inside a cell with its own rows; then whether the page
# scrolls sideways and which cells wrap.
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
  pre.textContent = JSON.stringify({rows: summary(table),
    pageScrollsSideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
    wrapped: wrapped(table)});
  document.body.appendChild(pre);
}
</script>
'''

def report(dom):
    found = re.search(r'<pre id="report">(.*?)</pre>', dom, re.S)
    if not found:
        raise SystemExit('check-pages: the page gave no report')
    text = found.group(1).replace('&lt;', '<').replace('&gt;', '>').replace('&quot;', '"').replace('&amp;', '&')
    return json.loads(text)

def texts(rows):
    return [[c['text'] + (' ' + ' '.join(t for r in c['inner']['rows'] for t in (x['text'] for x in r)) if c['inner'] else '')
             for c in row] for row in rows]

failures = []
for name in ['みなと特別', 'みなと特別結果']:
    page = os.path.join(out, name + '.html')
    table_file = os.path.join(out, name)
    clipboard = open(os.path.join(out, name + '-clipboard.html'), encoding='utf-8').read()
    work = tempfile.mkdtemp(prefix='harmona-pages-')

    # The UTF-8 page as saved, with the probe added at its end.
    utf8 = open(page, encoding='utf-8').read()
    probed_utf8 = os.path.join(work, 'utf8.html')
    open(probed_utf8, 'w', encoding='utf-8').write(
        utf8.replace('</body>', PROBE + '<script>report(document.querySelector("table"))</script></body>'))
    # The Shift_JIS table file, as it would stand in a page that says it is Shift_JIS.
    probed_sjis = os.path.join(work, 'sjis.html')
    with open(probed_sjis, 'wb') as f:
        f.write(b'<!DOCTYPE html><html><head><meta charset="Shift_JIS"></head><body>')
        f.write(open(table_file, 'rb').read())
        f.write(PROBE.encode() + b'<script>report(document.querySelector("table"))</script></body></html>')
    # The clipboard's HTML pasted into an editable page, as an editor of a blog takes it.
    probed_paste = os.path.join(work, 'paste.html')
    open(probed_paste, 'w', encoding='utf-8').write(
        '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><div id="editor" contenteditable="true"></div>'
        + PROBE + '<script>const e = document.getElementById("editor"); e.focus();'
        + 'document.execCommand("insertHTML", false, ' + json.dumps(clipboard) + ');'
        + 'report(e.querySelector("table"))</script></body></html>')

    from_page = report(browse(probed_utf8))
    from_file = report(browse(probed_sjis))
    if from_page['rows'] != from_file['rows']:
        failures.append(f'{name}: the UTF-8 page and the Shift_JIS file differ:\n{from_page["rows"]}\n{from_file["rows"]}')
    narrow = report(browse(probed_utf8, width=360))
    if narrow['pageScrollsSideways']:
        failures.append(f'{name}: at 360 pixels the page itself scrolls sideways')
    if narrow['wrapped']:
        failures.append(f'{name}: at 360 pixels these cells wrap: {narrow["wrapped"]}')
    pasted = report(browse(probed_paste))
    if texts(pasted['rows']) != texts(from_file['rows']):
        failures.append(f'{name}: the pasted table differs from the file:\n{texts(pasted["rows"])}\n{texts(from_file["rows"])}')
    for width in (360, 1280):
        browse(page, width=width, screenshot=os.path.join(out, f'{name}-{width}.png'))
    print(f'{name}: {len(from_file["rows"])} rows; page and file alike, no sideways page and no wrapped cell at 360 px, '
          f'pasted table alike')

shutil.rmtree(profile, ignore_errors=True)
if failures:
    sys.exit('\n'.join(failures))
print('pages: all checks passed; pictures in ' + out)
