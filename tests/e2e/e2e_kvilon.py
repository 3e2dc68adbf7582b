"""The real program end to end, run by run_e2e.sh inside Xvfb and a session bus.

Starts kvilon, waits for "KVILON", presses F2 and sees the "Warning" window,
opens an editor with Ctrl+N, types a 2 x 2 matrix key by key, sends it to A
and B with "A<-" and "B<-", presses F7 and reads the answer window's text
through the accessibility tree. Every wait has its own deadline and says what
it waited for when it runs out.
"""

import os
import re
import subprocess
import sys
import time

import pyatspi

# The whole run, the start-up chime (3.6 s where a sound device exists) included.
TOTAL_SECONDS = 50
DEADLINE = time.monotonic() + TOTAL_SECONDS


class Failure(Exception):
    pass


# The program under test: a wait ends at once when it has ended.
program = None


def wait_for(what, probe, seconds=15.0):
    """probe() until it gives something true; a Failure naming `what` if not."""
    end = min(time.monotonic() + seconds, DEADLINE)
    last_error = None
    while True:
        if program is not None and program.poll() is not None:
            raise Failure(f"the program ended (code {program.returncode}) while waiting for {what}")
        try:
            found = probe()
            if found:
                return found
        except Failure:
            raise
        except Exception as e:  # the tree changes under our feet: try again
            last_error = e
        if time.monotonic() > end:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"timed out waiting for {what}{detail}")
        time.sleep(0.1)


def xdotool(*args):
    return subprocess.run(
        ["xdotool", *args], capture_output=True, text=True, timeout=10
    ).stdout.split()


def x_window(title):
    """The visible X window of exactly this title, or None."""
    ids = xdotool("search", "--onlyvisible", "--name", f"^{re.escape(title)}$")
    return ids[0] if ids else None


def keys(window, *names):
    """Gives the window the keyboard focus and presses the keys."""
    xdotool("windowfocus", "--sync", window)
    for name in names:
        xdotool("key", "--clearmodifiers", name)


def typed(window, text):
    xdotool("windowfocus", "--sync", window)
    xdotool("type", "--delay", "20", text)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(root, role, name):
    """The first object of the role and name under root (breadth first)."""

    def match(acc):
        return acc is not None and acc.getRole() == role and acc.name == name

    return pyatspi.utils.findDescendant(root, match, breadth_first=True)


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def press(app, name):
    button = wait_for(
        f'the button "{name}"', lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name)
    )
    action = button.queryAction()
    for k in range(action.nActions):
        if action.getName(k) in ("Press", "press", "click"):
            action.doAction(k)
            return
    action.doAction(0)


def numbers(text):
    return [[int(v) for v in line.split()] for line in text.splitlines() if line.strip()]


def run(path):
    global program
    proc = subprocess.Popen(
        [path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True
    )
    program = proc
    try:
        main = wait_for('the window "KVILON"', lambda: x_window("KVILON"), 30)
        app = wait_for(
            "the program in the accessibility tree", lambda: application(proc.pid)
        )
        frame = wait_for(
            'the frame "KVILON" in the accessibility tree',
            lambda: find(app, pyatspi.ROLE_FRAME, "KVILON"),
        )
        print("e2e: KVILON is up")

        # F2 on a fresh start: A does not exist.
        keys(main, "F2")
        warning = wait_for('the window "Warning" after F2', lambda: x_window("Warning"))
        wait_for(
            'the text "Матрица A не существует" in "Warning"',
            lambda: find(app, pyatspi.ROLE_LABEL, "Матрица A не существует"),
            5,
        )
        keys(warning, "Return")
        wait_for('"Warning" to close', lambda: x_window("Warning") is None)
        print("e2e: F2 gave the warning, dismissed")

        # Ctrl+N: a new editor, its rows field has the focus.
        keys(main, "ctrl+n")
        editor = wait_for(
            'the editor "Редактор матриц"',
            lambda: find(frame, pyatspi.ROLE_INTERNAL_FRAME, "Редактор матриц")
            or find(frame, pyatspi.ROLE_FRAME, "Редактор матриц"),
        )
        rows = wait_for(
            'the field "Число строк"', lambda: find(editor, pyatspi.ROLE_TEXT, "Число строк")
        )
        wait_for(
            'the focus in "Число строк"',
            lambda: rows.getState().contains(pyatspi.STATE_FOCUSED),
            5,
        )

        # Enter moves from rows to columns, from i to j, from j to the value;
        # Tab from columns to i, Shift+Tab back from the value to j and i.
        # Ctrl+A before a number replaces the field's text in one change.
        typed(main, "2")
        keys(main, "Return")
        typed(main, "2")
        keys(main, "Tab")
        typed(main, "1")
        keys(main, "Return")
        typed(main, "1")
        keys(main, "Return", "ctrl+a")
        typed(main, "3")  # (1, 1)
        keys(main, "shift+Tab", "ctrl+a")
        typed(main, "2")
        keys(main, "Return", "ctrl+a")
        typed(main, "5")  # (1, 2)
        keys(main, "shift+Tab", "shift+Tab", "ctrl+a")
        typed(main, "2")
        keys(main, "Return", "ctrl+a")
        typed(main, "1")
        keys(main, "Return", "ctrl+a")
        typed(main, "7")  # (2, 1)
        keys(main, "shift+Tab", "ctrl+a")
        typed(main, "2")
        keys(main, "Return", "ctrl+a")
        typed(main, "4")  # (2, 2)
        matrix = find(editor, pyatspi.ROLE_TEXT, "Матрица")
        wait_for(
            "the editor to show the typed matrix",
            lambda: numbers(text_of(matrix)) == [[3, 5], [7, 4]],
        )
        if x_window("Error") or x_window("Warning"):
            raise Failure("a message came up while the matrix was typed")
        print("e2e: typed", numbers(text_of(matrix)))

        # The presses are handled in the program's own time: F7 must wait
        # until both views show what they were sent.
        press(editor, "A<-")
        press(editor, "B<-")
        for view in ("Матрица A", "Матрица B"):
            shown = find(frame, pyatspi.ROLE_TEXT, view)
            wait_for(
                f'the matrix in "{view}"',
                lambda: numbers(text_of(shown)) == [[3, 5], [7, 4]],
            )

        # A screen reader hears the values of the status panels, and what
        # each one is from its description.
        for name, what in (
            ("Det(A)=-23", "Определитель"),
            ("Max=7,Min=3", "Наибольший и наименьший элемент"),
        ):
            panel = wait_for(
                f'the panel "{name}" of "Матрица A"',
                lambda: find(frame, pyatspi.ROLE_LABEL, name),
                5,
            )
            if panel.description != what:
                raise Failure(f'the panel "{name}" is described as "{panel.description}"')
        print("e2e: the view of A reads Det(A)=-23 and Max=7,Min=3")

        keys(main, "F7")
        answer = wait_for(
            'the text area of "Окно ответа"',
            lambda: find(frame, pyatspi.ROLE_TEXT, "Окно ответа"),
        )
        product = [[44, 35], [49, 51]]

        def product_shown():
            if x_window("Warning") or x_window("Error"):
                raise Failure("a message came up after F7")
            return numbers(text_of(answer)) == product and text_of(answer)

        got = wait_for(f"the product {product} in the answer window", product_shown)
        print("e2e: A*B in the answer window:", got.replace("\n", " / "))

        # Ctrl+K: "Проверка решения" on A. A swap typed in the operation
        # field; the status, which a screen reader reads out, tells how the
        # determinant follows. Then a wrong determinant typed on the tab
        # "Проверить ответ": the verdict is read with its reason.
        keys(main, "ctrl+k")
        check = wait_for(
            'the window "Проверка решения"',
            lambda: find(frame, pyatspi.ROLE_INTERNAL_FRAME, "Проверка решения")
            or find(frame, pyatspi.ROLE_FRAME, "Проверка решения"),
        )
        op = wait_for(
            'the field "Преобразование строк"',
            lambda: find(check, pyatspi.ROLE_TEXT, "Преобразование строк"),
        )
        op.queryComponent().grabFocus()
        wait_for(
            'the focus in "Преобразование строк"',
            lambda: op.getState().contains(pyatspi.STATE_FOCUSED),
            5,
        )
        typed(main, "R1 <-> R2")
        keys(main, "Return")
        status = wait_for('the label "Состояние"', lambda: find(check, pyatspi.ROLE_LABEL, "Состояние"))
        wait_for(
            'the status to say "det(слева) = −det A"',
            lambda: "det(слева) = −det A" in status.description and status.description,
            5,
        )
        print("e2e: Проверка решения reads:", status.description)
        tabs = wait_for(
            "the tabs of Проверка решения", lambda: find(check, pyatspi.ROLE_PAGE_TAB, "Проверить ответ")
        )
        tabs.queryComponent().grabFocus()
        try:
            tabs.parent.querySelection().selectChild(2)
        except NotImplementedError:
            pass
        answer_field = wait_for(
            'the field "det A ="', lambda: find(check, pyatspi.ROLE_TEXT, "det A =")
        )
        answer_field.queryComponent().grabFocus()
        wait_for(
            'the focus in "det A ="',
            lambda: answer_field.getState().contains(pyatspi.STATE_FOCUSED),
            5,
        )
        typed(main, "23")
        press(check, "Проверить")
        verdict = wait_for('the label "Вердикт"', lambda: find(check, pyatspi.ROLE_LABEL, "Вердикт"))
        wait_for(
            "the verdict to be read with its reason",
            lambda: verdict.description == "✗ Неверно: по модулю верно, но знак не тот",
            5,
        )
        print("e2e: the verdict reads:", verdict.description)

        # "Файл" > "Выход": the program ends at once, without a question.
        leave = wait_for(
            'the menu item "Выход"', lambda: find(app, pyatspi.ROLE_MENU_ITEM, "Выход")
        )
        program = None  # its end is expected now
        leave.queryAction().doAction(0)
        try:
            code = proc.wait(15)
        except subprocess.TimeoutExpired:
            raise Failure('the program did not end after "Выход"')
        if code != 0:
            raise Failure(f'the program ended with code {code} after "Выход"')
        print("e2e: ended by Выход")
    finally:
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
        output = proc.stdout.read() if proc.stdout else ""
        if output.strip():
            print("e2e: the program's output:\n" + output)


def main():
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        print("usage: e2e_kvilon.py PATH/TO/kvilon", file=sys.stderr)
        return 2
    try:
        run(sys.argv[1])
    except Failure as f:
        print(f"e2e: FAILED: {f}", file=sys.stderr)
        return 1
    print("e2e: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
