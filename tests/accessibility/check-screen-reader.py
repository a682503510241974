#!/usr/bin/python3
# What a screen reader does, for real: the program on an X server of its own with its accessibility
# bridge on, driven over AT-SPI (the D-Bus interface Orca reads and acts through) on a private D-Bus
# session. A screen reader presses buttons through their actions, which reach a window beneath a modal
# box as well: 閉じる, キャンセル and EXIT pressed while one of the window's boxes is up must leave the window
# (and the program) as it was until the box is answered.
#
# Run by ctest as: check-screen-reader.py <harmona program> <work folder>. Debian's python3 (pyatspi is a
# Debian package), Xvfb, dbus and at-spi2-core.
import os
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAM, WORK = sys.argv[1], sys.argv[2]

# The program and this script must share one D-Bus session, the accessibility bus's door; it and what it
# starts (the accessibility bus, perhaps a keyring) live in a home of their own.
if "HARMONA_AT_SPI_HOME" not in os.environ:
    os.makedirs(WORK, exist_ok=True)
    home = tempfile.mkdtemp(prefix="harmona-at-spi-", dir=WORK)
    os.environ.update(HARMONA_AT_SPI_HOME=home, HOME=home, XDG_CONFIG_HOME=home + "/config",
                      XDG_DATA_HOME=home + "/data", XDG_STATE_HOME=home + "/state", XDG_CACHE_HOME=home + "/cache",
                      XDG_RUNTIME_DIR=home)
    os.chmod(home, 0o700)
    os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)

import pyatspi  # noqa: E402  (after the session exists)

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from walk(node.getChildAtIndex(i), depth + 1)
        except Exception:  # a node that went while it was read
            continue


def find(root, role, name=None, contains=None, showing=True):
    for node in walk(root):
        try:
            if node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if contains is not None and contains not in (node.name or "") and contains not in text_of(node):
                continue
            if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
                continue
            return node
        except Exception:
            continue
    return None


def wait_for(what, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = what()
        if found:
            return found
        time.sleep(0.1)
    return None


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return ""


def press(node, action="Press"):
    a = node.queryAction()
    for i in range(a.nActions):
        if a.getName(i) == action:
            a.doAction(i)
            return
    raise RuntimeError(f"{node.name}: no action {action}")


def type_into(node, text):
    node.queryEditableText().setTextContents(text)


def dump(node, depth=0):
    """The tree under a node, for a failure's message."""
    if node is None or depth > 12:
        return ""
    try:
        line = "  " * depth + f"{node.getRoleName()} {node.name!r} {text_of(node)!r}\n"
        return line + "".join(dump(node.getChildAtIndex(i), depth + 1) for i in range(node.childCount))
    except Exception:
        return ""


def box_with(app, words):
    """A message box (an alert) showing the words, waited for."""
    return wait_for(lambda: box_with_now(app, words))


def button_of(node, *names):
    for name in names:
        found = find(node, "push button", name=name)
        if found:
            return found
    return None


def alive(program):
    return program.poll() is None


def still_running(program, what):
    check(alive(program), what)
    if not alive(program):
        raise ProgramEnded()


class ProgramEnded(Exception):
    pass


def pressed_beneath(program, button, what):
    """Presses a button of a window while a box of it is up: the program must go on running."""
    press(button)
    time.sleep(1.5)
    still_running(program, what + " pressed beneath the box leaves the program running")


def main():
    home = os.environ["HARMONA_AT_SPI_HOME"]
    display = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    number = display.stdout.readline().decode().strip()
    env = dict(os.environ, DISPLAY=":" + number, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", LANG="ja_JP.UTF-8")
    env.pop("QT_SCALE_FACTOR", None)
    program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run(program)
    except ProgramEnded:
        pass
    finally:
        if alive(program):
            program.kill()
        program.wait()
        display.terminate()
        display.wait()
        shutil.rmtree(home, ignore_errors=True)


def run(program):
    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and a.name == "harmona" and find(a, "push button", name="EXIT"):
                return a
        return None
    app = wait_for(application, 30)
    check(app is not None, "the program is on the accessibility bus")
    if app is None:
        return

    # ブログのアカウント…: a refused http address, then 閉じる pressed while its box is up.
    press(find(app, "menu item", name="ブログのアカウント(A)…", showing=False))
    accounts = wait_for(lambda: find(app, "dialog", name="ブログのアカウント - ハルモナ"))
    check(accounts is not None, "ブログのアカウント… opens")
    if accounts is None:
        return
    type_into(find(accounts, "text", name="アドレス"), "http://example.jp/")
    type_into(find(accounts, "text", name="ユーザー"), "kisha")
    press(button_of(accounts, "保存(S)"))
    refused = box_with(app, "暗号化されずに")
    check(refused is not None, "the http address is refused in a box")
    pressed_beneath(program, button_of(accounts, "閉じる"), "閉じる")
    check(find(app, "dialog", name="ブログのアカウント - ハルモナ") is not None, "…and the accounts window open")
    press(button_of(refused, "OK"))
    check(wait_for(lambda: not box_with_now(app, "暗号化されずに"), 5) is not None, "the box is answered")

    # Saved with an https address, then 削除… asked and 閉じる pressed beneath the question.
    type_into(find(accounts, "text", name="アドレス"), "example.jp")
    press(button_of(accounts, "保存(S)"))
    check(wait_for(lambda: find(accounts, "list item", contains="example.jp")) is not None, "the account is saved")
    press(button_of(accounts, "削除(D)…"))
    question = box_with(app, "削除しますか")
    check(question is not None, "削除… asks first")
    pressed_beneath(program, button_of(accounts, "閉じる"), "閉じる (the question)")
    check(find(app, "dialog", name="ブログのアカウント - ハルモナ") is not None, "…and the accounts window open")
    press(button_of(question, "いいえ(N)", "いいえ", "No", "&No"))
    time.sleep(0.5)
    check(find(accounts, "list item", contains="example.jp") is not None, "いいえ keeps the account")
    press(button_of(accounts, "閉じる"))
    check(wait_for(lambda: find(app, "dialog", name="ブログのアカウント - ハルモナ") is None, 5), "閉じる closes it once the box is answered")

    # EXIT beneath a box of the main window's own (the save dialog): no question, no ending.
    # (The button, not the menu item: an item's action runs the dialog before it answers the bus.)
    press(find(app, "push button", name="保存"))
    saving = wait_for(lambda: find(app, "dialog"))
    check(saving is not None, "保存… shows the save dialog")
    pressed_beneath(program, find(app, "push button", name="EXIT"), "EXIT (the save dialog)")
    check(box_with_now(app, "終了しますか") is None, "…without asking to leave beneath it")
    if saving is not None:
        press(button_of(saving, "キャンセル", "Cancel", "&Cancel"))
        time.sleep(0.5)

    # ブログに投稿… of a race card: a title missing is told in a box; キャンセル pressed beneath it.
    press(find(app, "push button", name="出走表作成"))
    ask = box_with(app, "レース名（ファイル名）")
    check(ask is not None, "出走表作成 asks for the race's name")
    type_into(find(ask, "text"), "みなと特別")
    press(button_of(ask, "OK"))
    time.sleep(0.5)
    press(find(app, "menu item", name="ブログに投稿(P)…", showing=False))
    post = wait_for(lambda: find(app, "dialog", name="ブログに投稿 - ハルモナ"))
    check(post is not None, "ブログに投稿… opens")
    if post is not None:
        type_into(find(post, "text", name="タイトル"), "")
        press(button_of(post, "投稿(S)"))
        missing = box_with(app, "タイトルを入れて下さい")
        check(missing is not None, "a missing title is told in a box")
        pressed_beneath(program, button_of(post, "キャンセル"), "キャンセル")
        check(find(app, "dialog", name="ブログに投稿 - ハルモナ") is not None, "…and the posting window open")
        if missing is not None:
            press(button_of(missing, "OK"))
        time.sleep(0.5)
        press(button_of(post, "キャンセル"))
        check(wait_for(lambda: find(app, "dialog", name="ブログに投稿 - ハルモナ") is None, 5), "キャンセル closes it once the box is answered")

    # 一日分をまとめる…: each control says what it is and what it shows, then 閉じる closes it.
    press(find(app, "menu item", name="一日分をまとめる(D)…", showing=False))
    day = wait_for(lambda: find(app, "dialog", name="一日分をまとめる - ハルモナ"))
    check(day is not None, "一日分をまとめる… opens")
    if day is not None:
        if os.environ.get("HARMONA_AT_SPI_DUMP"):
            print(dump(day), flush=True)
        for name in ("前の日(B)", "次の日(N)", "上へ(U)", "下へ(D)", "Web ページとして保存(W)…", "表をコピー(C)",
                     "画像として保存(I)", "ブログに投稿(P)…", "ブログの記事に結果を追加(R)", "閉じる"):
            check(find(day, "push button", name=name) is not None, f"the day window's button {name} is on the bus")
        listed = [n for n in walk(day) if n.getRoleName() in ("tree table", "tree", "table", "list")]
        check(bool(listed) and all(n.name for n in listed), "the day's list of tables has a name: "
              + ", ".join(repr(n.name) for n in listed))
        check(any("表" in (n.name or "") or "表" in text_of(n) for n in walk(day) if n.getRoleName() == "label"),
              "the day window says how many tables the day has")
        press(button_of(day, "閉じる"))
        check(wait_for(lambda: find(app, "dialog", name="一日分をまとめる - ハルモナ") is None, 5), "閉じる closes the day window")

def box_with_now(app, words):
    for node in walk(app):
        try:
            if node.getRoleName() in ("alert", "dialog") and node.getState().contains(pyatspi.STATE_SHOWING):
                for part in walk(node):
                    if words in (part.name or "") or words in text_of(part):
                        return node
        except Exception:
            continue
    return None


main()
if failures:
    print(f"{len(failures)} failed", flush=True)
    sys.exit(1)
print("all passed", flush=True)
