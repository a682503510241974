# Debian's headless Chromium as the tests ask it what a page shows: the DOM after the page's scripts ran,
# or a picture, in a window of a given width; and the probe script that a test page ends with, which
# reports the rows of a table as a browser shows them. Shared by check-pages.py and the blog's check.
import base64, json, os, re, select, shutil, subprocess, sys, tempfile, time

chromium = shutil.which('chromium') or shutil.which('chromium-browser')


class DevTools:
    """A Chromium spoken to over its DevTools pipe (its fds 3 and 4): one process for all that a run asks of
    it, as starting one costs more than most pages. `args` are Chromium's own, before the address."""

    def __init__(self, args, url, env=None):
        self.profile = tempfile.mkdtemp(prefix='harmona-chromium-')
        to_chromium, self._write = os.pipe()
        self._read, from_chromium = os.pipe()
        to_chromium, from_chromium = os.dup2(to_chromium, 20), os.dup2(from_chromium, 21)

        def pipes():
            os.dup2(20, 3)
            os.dup2(21, 4)

        self.process = subprocess.Popen(
            [chromium, '--no-sandbox', '--disable-gpu', '--no-first-run', '--remote-debugging-pipe',
             '--disable-background-networking', '--disable-component-update', '--disable-sync',
             f'--user-data-dir={self.profile}', *args, url],
            env=env, preexec_fn=pipes, pass_fds=(3, 4), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chromium)
        os.close(from_chromium)
        self._buffer = b''
        self._id = 0
        self.events = []
        self.session = None

    def call(self, method, params=None, session=True):
        self._id += 1
        message = {'id': self._id, 'method': method, 'params': params or {}}
        if session and self.session:
            message['sessionId'] = self.session
        os.write(self._write, json.dumps(message).encode() + b'\0')
        while True:
            reply = self._next()
            if reply.get('id') == self._id:
                if 'error' in reply:
                    raise RuntimeError(f'{method}: {reply["error"]}')
                return reply.get('result', {})
            if 'method' in reply:
                self.events.append(reply)

    def wait_for(self, method, seconds=60):
        """The next event of that name, of the page spoken to, once it comes."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for event in self.events:
                if event['method'] == method and event.get('sessionId') == self.session:
                    self.events.remove(event)
                    return event
            # A message already read whole is taken before waiting for more bytes.
            ready = b'\0' in self._buffer or select.select([self._read], [], [], max(0.0, deadline - time.monotonic()))[0]
            if ready:
                self.events.append(self._next())
        raise RuntimeError(f'chromium sent no {method} in {seconds} s')

    def _next(self):
        while b'\0' not in self._buffer:
            chunk = os.read(self._read, 65536)
            if not chunk:
                raise RuntimeError('chromium closed its pipe')
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b'\0', 1)
        return json.loads(line)

    def attach(self, url=None):
        """Speaks from now on to the page showing `url` (or the first page), once there is one."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            pages = [t for t in self.call('Target.getTargets', session=False).get('targetInfos', [])
                     if t['type'] == 'page' and (url is None or t.get('url') == url)]
            if pages:
                self.session = self.call('Target.attachToTarget', {'targetId': pages[0]['targetId'], 'flatten': True},
                                         session=False)['sessionId']
                return
            time.sleep(0.2)
        raise RuntimeError('chromium shows no page')

    def evaluate(self, expression):
        return self.call('Runtime.evaluate', {'expression': expression, 'returnByValue': True}).get('result', {}).get('value')

    def close(self):
        self.process.kill()
        self.process.wait()
        os.close(self._write)
        os.close(self._read)
        shutil.rmtree(self.profile, ignore_errors=True)


class Browser:
    """Headless Chromium, one process and profile for a run, removed at its end. Only this computer is ever
    reached."""

    def __init__(self, who):
        if not chromium:
            sys.exit(f'{who}: chromium is not installed (scripts/install-deps installs it)')
        self.tools = DevTools(['--headless', '--disable-quic', '--hide-scrollbars',
                               '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--window-size=1280,900'],
                              'about:blank')
        self.tools.attach()
        self.tools.call('Page.enable')

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        self.tools.close()

    def browse(self, target, width=1280, screenshot=None):
        """The DOM of `target` (a file's path or an address) after it loaded and its scripts ran, `width`
        pixels wide (900 high); or its picture, when `screenshot` names where it goes."""
        url = target if re.match(r'^[a-z]+://', target) else 'file://' + target
        self.tools.call('Emulation.setDeviceMetricsOverride',
                        {'width': width, 'height': 900, 'deviceScaleFactor': 1, 'mobile': False})
        self.tools.events.clear()
        self.tools.call('Page.navigate', {'url': url})
        self.tools.wait_for('Page.loadEventFired', 120)
        if screenshot:
            picture = self.tools.call('Page.captureScreenshot', {'format': 'png'})['data']
            with open(screenshot, 'wb') as f:
                f.write(base64.b64decode(picture))
            return ''
        return self.tools.evaluate('document.documentElement.outerHTML')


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
