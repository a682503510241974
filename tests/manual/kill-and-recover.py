#!/usr/bin/env python3
# Drives the real program on an X server as a user would: types into the horse name box, kills the
# program with SIGKILL at random moments (about half of them within a second of a key), starts it again,
# answers Yes, and checks that what came back holds every key typed more than a second before the kill,
# and nothing that was never typed. Needs xdotool and an X server (DISPLAY, e.g. Xvfb :95).
#
#   tests/manual/kill-and-recover.py BUILD_DIR [ROUNDS [SEED]]
import csv, glob, io, os, random, signal, subprocess, sys, tempfile, time

PROGRAM = os.path.join(sys.argv[1], 'harmona')
HOME = tempfile.mkdtemp(prefix='harmona-kill-')
STATE = HOME + '/.local/state/harmona'
env = dict(os.environ, HOME=HOME, QT_QPA_PLATFORM='xcb')

def xdo(*args):
    return subprocess.run(['xdotool', *args], env=env, capture_output=True, text=True).stdout.strip()

def recovery_files():
    return sorted(glob.glob(STATE + '/*.recovery'))

def read_name(path):
    rows = list(csv.reader(io.StringIO(open(path, 'rb').read().decode('cp932'), newline='')))
    return rows[1][0], rows

def wait_window(title, timeout=8):
    end = time.time() + timeout
    while time.time() < end:
        w = xdo('search', '--name', title)
        if w:
            return w.split()[0]
        time.sleep(0.05)
    return None

rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 100
random.seed(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
typed = ''          # everything typed into the box, in order
expected_min = 0    # characters of `typed` that must have come back
failures = 0
near_key = 0
for r in range(rounds):
    proc = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    left = recovery_files()
    if left:
        q = wait_window('復元 - ハルモナ')
        if not q:
            print(f'round {r}: no question although a recovery file was left'); failures += 1
        else:
            xdo('windowfocus', '--sync', q); xdo('key', 'Return')  # Yes is the default
    main = wait_window('★Karvona★　- ハルモナ')
    if not main:
        print(f'round {r}: no main window; left {left}; files now {os.listdir(STATE)}'); failures += 1
        proc.send_signal(signal.SIGKILL); proc.wait(); time.sleep(0.3)  # Xvfb takes a moment to let go of a killed client
        continue
    time.sleep(0.4)
    if left:
        # What came back is kept by this copy at once: read it from its own file.
        mine = [f for f in recovery_files() if f not in left]
        restored = read_name(mine[0])[0] if mine else None
        if restored is None or not typed.startswith(restored) or len(restored) < expected_min:
            print(f'round {r}: restored {restored!r}, typed {typed!r}, needed at least {expected_min}'); failures += 1
        if restored is not None:
            typed = restored  # the box holds what came back; typing goes on from there
    xdo('mousemove', '--window', main, '112', '86', 'click', '1')
    xdo('key', 'End')
    key_times = []
    for _ in range(random.randint(1, 8)):
        ch = random.choice('abcdefghijklmnopqrstuvwxyz0123456789')
        xdo('key', ch)
        typed += ch
        key_times.append(time.time())
        time.sleep(random.choice([0.02, 0.1, 0.3, 0.7, 1.3]))
    # Kill within a second of the last key half the time, else after a longer pause.
    if random.random() < 0.5:
        time.sleep(random.uniform(0, 0.9)); near_key += 1
    else:
        time.sleep(random.uniform(1.0, 2.5))
    killed_at = time.time()
    proc.send_signal(signal.SIGKILL); proc.wait(); time.sleep(0.3)  # Xvfb takes a moment to let go of a killed client
    # Keys typed more than a second (and a little for the write) before the kill must be in the file.
    base = len(typed) - len(key_times)
    expected_min = base + sum(1 for t in key_times if t < killed_at - 1.25)
print(f'{rounds} rounds, {near_key} killed within a second of a key, {failures} failures')
sys.exit(1 if failures else 0)
