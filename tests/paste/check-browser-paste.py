#!/usr/bin/env python3
# A real browser's copy pasted into the real program. On an X server of its own, Debian's Chromium (not
# headless: the clipboard needs a display) shows each test page of tests/paste/pages; the mouse selects
# its table from the first cell to the last (a click, a Shift+click) and Ctrl+C copies it, as a user does (xdotool, through the X
# server's test extension). While Chromium still holds the clipboard, the program's main window pastes it
# (paste_check, reading the clipboard as the program does) and writes the table file, which must be byte
# for byte the one typed by hand (tests/paste/expected). What Chromium put on the clipboard is kept in the
# output folder's copies/, from which tests/paste/copies is brought up to date when the pages change.
#
#   tests/paste/check-browser-paste.py PASTE_CHECK PASTE_FOLDER OUTPUT_FOLDER
import json, os, shutil, subprocess, sys, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'browser'))
from chromium_probe import DevTools, chromium  # noqa: E402

paste_check, folder, out = sys.argv[1:4]
for tool in ('Xvfb', 'xdotool'):
    if not shutil.which(tool):
        sys.exit(f'check-browser-paste: {tool} is not installed (scripts/install-deps installs it)')
if not chromium:
    sys.exit('check-browser-paste: chromium is not installed (scripts/install-deps installs it)')

shutil.rmtree(out, ignore_errors=True)
os.makedirs(os.path.join(out, 'copies'))

# Each step: the page, the element whose first cell the selection starts on and the one whose last cell it
# ends on (a <pre> from its corner to its corner), and what the program then does with the clipboard.
STEPS = [
    ('entries', 'entries.html', 'entries', 'entries', 'entries'),
    ('odds-text', 'odds-text.html', 'odds', 'odds', 'odds'),
    ('results', 'results.html', 'results', 'results', 'results'),
    ('payouts', 'payouts.html', 'payouts1', 'payouts2', 'payouts'),
    ('two-tables', 'two-tables.html', 'race1', 'race2', 'two'),
]

# Where the selection starts and ends, each scrolled into view first: a race card is taller than a screen.
EDGE = '''(() => {
  const a = document.getElementById(%s), b = document.getElementById(%s);
  if (!a || !b) return null;
  let cell = a.rows ? a.rows[0].cells[0] : a;
  if (%s) {
    const lastRow = b.rows ? b.rows[b.rows.length - 1] : null;
    cell = lastRow ? lastRow.cells[lastRow.cells.length - 1] : b;
  }
  cell.scrollIntoView({block: 'center'});
  const r = cell.getBoundingClientRect(), end = %s;
  return JSON.stringify({x: end ? r.right - 3 : r.left + 3, y: end ? r.bottom - 4 : r.top + 4,
                         dx: window.screenX, dy: window.screenY + window.outerHeight - window.innerHeight});
})()'''

# Whether the browser's selection reaches the last cell's text.
SELECTED = '''(() => {
  const b = document.getElementById(%s);
  const lastRow = b.rows ? b.rows[b.rows.length - 1] : null;
  const last = (lastRow ? lastRow.cells[lastRow.cells.length - 1] : b).innerText.trim();
  const shown = window.getSelection().toString();
  return shown.length > 0 && shown.trimEnd().endsWith(last.split('\\n').pop());
})()'''


class Page(DevTools):
    """Chromium showing one page, full screen, on the X server."""

    def __init__(self, env, page):
        self.url = 'file://' + page
        super().__init__(['--kiosk', '--host-resolver-rules=MAP * ~NOTFOUND', '--window-position=0,0',
                          '--window-size=1280,1024'], self.url, env)

    def attach(self):
        deadline = time.time() + 30
        while time.time() < deadline:
            super().attach(self.url)
            if self.evaluate('document.readyState') == 'complete' and self.evaluate('document.fonts.status') == 'loaded':
                return
            self.session = None
            time.sleep(0.3)
        raise RuntimeError('the page did not load')


def main():
    display = subprocess.Popen(['Xvfb', '-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    number = display.stdout.readline().decode().strip()
    env = dict(os.environ, DISPLAY=':' + number)
    env.pop('WAYLAND_DISPLAY', None)
    program_env = dict(env, QT_QPA_PLATFORM='xcb', LANG='ja_JP.UTF-8')
    program_env.pop('QT_SCALE_FACTOR', None)
    program = subprocess.Popen([paste_check, os.path.join(folder, 'expected'), os.path.join(out, 'tables')],
                               env=program_env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    failures = []

    def ask(command, quiet=False):
        program.stdin.write(command + '\n')
        program.stdin.flush()
        answer = program.stdout.readline().strip()
        print(f'{command}: {answer}')
        if not answer.startswith('ok') or (answer.startswith('ok 0 bytes') and not quiet):
            failures.append(f'{command}: {answer or "the program ended"}')
        return answer

    try:
        if program.stdout.readline().strip() != 'ready':
            failures.append('the program did not start')
            return failures
        xdotool = lambda *args: subprocess.run(['xdotool', *map(str, args)], env=env, check=True)
        for name, page, first, last, command in STEPS:
            shown = Page(env, os.path.join(folder, 'pages', page))
            try:
                shown.attach()
                def edge(end):
                    deadline = time.time() + 20
                    while time.time() < deadline:
                        found = shown.evaluate(EDGE % (json.dumps(first), json.dumps(last), json.dumps(end), json.dumps(end)))
                        if found:
                            time.sleep(0.2)  # the scroll drawn before the pointer comes
                            place = json.loads(found)
                            return int(place['x'] + place['dx']), int(place['y'] + place['dy'])
                        time.sleep(0.3)
                    return None

                if edge(False) is None:
                    failures.append(f'{name}: the page shows no {first}')
                    continue
                # The keys go to the browser's window: without a window manager nothing else gives it them.
                window = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--pid', str(shown.process.pid)],
                                        env=env, capture_output=True, text=True, timeout=30).stdout.split()
                # As a hand selects a table taller than the screen: a click before the first cell, the
                # page scrolled to the last, a Shift+click after it, then Ctrl+C. Again should the browser
                # have missed any of it (the selection short or the clipboard empty), up to three times.
                for attempt in range(3):
                    if window:
                        xdotool('windowraise', window[-1])
                        xdotool('windowfocus', '--sync', window[-1])
                    xdotool('mousemove', *edge(False))
                    xdotool('click', 1)
                    xdotool('mousemove', *edge(True))
                    xdotool('keydown', 'shift')
                    xdotool('click', 1)
                    xdotool('keyup', 'shift')
                    time.sleep(0.3)
                    whole = shown.evaluate(SELECTED % json.dumps(last))
                    xdotool('key', 'ctrl+c')
                    time.sleep(0.5)
                    saved = ask('save ' + os.path.join(out, 'copies', name), quiet=attempt < 2)
                    if whole and not saved.startswith('ok 0 bytes'):
                        break
                    if attempt == 2 and not whole:
                        failures.append(f'{name}: the selection never reached the last cell')
                ask(command)
            finally:
                shown.close()
    finally:
        if program.poll() is None:
            try:
                program.stdin.write('quit\n')
                program.stdin.flush()
                program.wait(timeout=10)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                program.kill()
        display.terminate()
        display.wait()
    return failures


failures = main()
if failures:
    print('check-browser-paste: ' + '\n'.join(failures), file=sys.stderr)
    sys.exit(1)
print('check-browser-paste: every copy pasted as typing would have it')
