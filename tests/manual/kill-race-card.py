#!/usr/bin/env python3
# A race card killed and brought back is written at once, as it was: drives the real program on an X server
# by keyboard as a user would (出走表作成, the race name, two runners with every field and "All --", 登録,
# CHANGE), keeps the table file CHANGE wrote, kills the program with SIGKILL, starts it again, answers Yes
# to the recovery question and presses CHANGE at once. Passes when the file written after the restore is
# byte for byte the file written before the kill. Needs xdotool and an X server (DISPLAY), for example:
#
#   xvfb-run -a -s '-screen 0 1280x1024x24' tests/manual/kill-race-card.py BUILD_DIR
import glob, os, shutil, signal, subprocess, sys, tempfile, time

PROGRAM = os.path.join(sys.argv[1], 'harmona')
HOME = tempfile.mkdtemp(prefix='harmona-race-kill-')
STATE = HOME + '/.local/state/harmona'
env = dict(os.environ, HOME=HOME, QT_QPA_PLATFORM='xcb')
env.pop('XDG_STATE_HOME', None)
env.pop('XDG_CONFIG_HOME', None)
MAIN = '★Karvona★　- ハルモナ'  # the main window
INPUT = '★Karvona★ -　ハルモナ'  # the race name's input box
CHECK = '確認！'                  # 保存しました
RECOVERY = '復元 - ハルモナ'
RACE = 'みなと特別'


def xdo(*args):
    return subprocess.run(['xdotool', *args], env=env, capture_output=True, text=True).stdout.strip()


def wait_window(title, timeout=8.0):
    end = time.time() + timeout
    while time.time() < end:
        found = xdo('search', '--name', '^' + title + '$')
        if found:
            return found.split()[0]
        time.sleep(0.05)
    return None


def focus(window):
    xdo('windowfocus', '--sync', window)
    time.sleep(0.2)


def keys(*names, times=1):
    for _ in range(times):
        xdo('key', '--delay', '40', *names)
    time.sleep(0.15)


def type_text(text):
    xdo('type', '--delay', '60', text)
    time.sleep(0.15)


def start():
    proc = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return proc


def fail(why, proc=None):
    print('FAIL:', why)
    if os.environ.get('DEBUG_WINDOWS'):
        for w in xdo('search', '--name', '.').split():
            print(' window', w, xdo('getwindowname', w), xdo('getwindowgeometry', w).replace('\n', ' '))
        print(' focused', xdo('getwindowfocus'))
    if proc:
        proc.send_signal(signal.SIGKILL)
        proc.wait()
    sys.exit(1)


def focus_horse_name(main):
    # A click on the horse name box: the one place the keyboard starts from.
    xdo('mousemove', '--window', main, '112', '104', 'click', '1')
    time.sleep(0.2)


def press_change_and_confirm(proc):
    keys('space')
    saved = wait_window(CHECK, timeout=4)
    if not saved:
        return False
    focus(saved)
    keys('Return')
    return True


# The first run: a race card of two runners, written once by CHANGE.
proc = start()
main = wait_window(MAIN)
if not main:
    fail('no main window', proc)
time.sleep(0.8)
focus(main)
focus_horse_name(main)
keys('shift+Tab', times=5)  # EXIT, (CHANGE is disabled), 表組全消去, リスト作成, 結果表作成, 出走表作成
keys('space')
ask = wait_window(INPUT)
if not ask:
    fail('no race name question', proc)
focus(ask)
type_text(RACE)
keys('Return')
focus(main)
keys('Tab', times=6)  # 結果表作成, リスト作成, 表組全消去, CHANGE, EXIT, the horse name

runners = [('ハルカゼ', 'あおやま', '牡５', '482', '2.4', '57', '佐藤', '絶好'),
           ('ミナモ', 'きたの', '牝４', '446', '5.1', '53', '鈴木', '好勝')]
for i, fields in enumerate(runners):
    for k, text in enumerate(fields):
        if k == 5:
            keys('ctrl+a')  # the burden weight the sex-age gave, typed over
        type_text(text)
        keys('Tab')  # the points box is hidden in the race card
    keys('space')  # "All --": every mark "－"
    # The five mark lists, the first sixteen slots, 保存, the record bar, slots 17 and 18, クリアー, 登録.
    keys('Tab', times=5 + 16 + 2 + 2 + 1 + 1)
    keys('space')
    if i + 1 < len(runners):
        keys('shift+Tab', times=4)  # クリアー, slots 18 and 17, the record bar
        keys('Down')               # the next record
        # Slots 17 and 18, クリアー, 登録, 検索, 開く, ps, 98, SS, the four table buttons, CHANGE, EXIT, the name.
        keys('Tab', times=16)
keys('Tab', times=10)  # 検索, 開く, ps, 98, SS, 出走表作成, 結果表作成, リスト作成, 表組全消去, CHANGE
if not press_change_and_confirm(proc):
    fail('CHANGE wrote nothing before the kill', proc)
folders = glob.glob(HOME + '/*/ハルモナ')
table = os.path.join(folders[0], RACE) if folders else None
if not table or not os.path.exists(table):
    fail('no table file in ' + HOME, proc)
before = open(table, 'rb').read()
os.remove(table)
time.sleep(1.5)  # the recovery file follows within a second
left = glob.glob(STATE + '/*.recovery')
if not left:
    fail('no recovery file to come back from', proc)
proc.send_signal(signal.SIGKILL)
proc.wait()
time.sleep(0.5)

# The second run: Yes to the question, then CHANGE at once.
proc = start()
question = wait_window(RECOVERY)
if not question:
    fail('no recovery question', proc)
focus(question)
keys('Return')  # Yes is the default
main = wait_window(MAIN)
if not main:
    fail('no main window after the restore', proc)
time.sleep(0.8)
focus(main)
focus_horse_name(main)
keys('shift+Tab', times=2)  # EXIT, CHANGE
written = press_change_and_confirm(proc)
proc.send_signal(signal.SIGKILL)
proc.wait()
if not written or not os.path.exists(table):
    fail('CHANGE wrote nothing after the restore (greyed?)')
after = open(table, 'rb').read()
if after != before:
    fail(f'the table differs: {len(before)} bytes before the kill, {len(after)} after')
print(f'PASS: the recovered race card was written at once, {len(after)} bytes, the same as before the kill')
print(after.decode('cp932'))
shutil.rmtree(HOME, ignore_errors=True)
