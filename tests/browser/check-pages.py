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
import json, os, shutil, subprocess, sys, tempfile

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium_probe import PROBE, Browser, report, shift_jis_page, texts  # noqa: E402

build, example, out = sys.argv[1:4]
browser = Browser('check-pages')
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
demo = subprocess.run([os.path.join(build, 'harmona_demo'), example, out], capture_output=True, text=True)
if demo.returncode != 0:
    sys.exit('check-pages: the demonstration failed: ' + demo.stderr)
browse = browser.browse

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
    shift_jis_page(table_file, probed_sjis)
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

browser.close()
if failures:
    sys.exit('\n'.join(failures))
print('pages: all checks passed; pictures in ' + out)
