#!/usr/bin/env python3
"""Writes the seed inputs of program_fuzz into tests/fuzz/program_corpus.

An input holds the scripts at its front (each ended by a backslash and one
more character) and the actions at its back, read from the last byte
backwards: an action's byte comes last, the bytes of its arguments before it,
the most significant argument byte nearest the action.
"""
import os

OPEN, OPEN_GENERATED, CANCEL, OPEN_MISSING, REWRITE, REMOVE = 0, 1, 2, 3, 4, 5
PLAY, PAUSE, STOP, NEXT, PREVIOUS, SYNC = 6, 7, 8, 9, 10, 11
HOT_KEY, RAW_MESSAGE, SEEK_DOWN, SEEK_MOVE, SEEK_UP = 12, 13, 14, 15, 16
SETTING, FPS_PRESS, FPS_RELEASE, ADVANCE, NUDGE, NEXT_TICK = 17, 18, 19, 20, 21, 22
KEYS = ["VK_CONTROL", "VK_UP", "VK_DOWN", "VK_LEFT", "VK_RIGHT", "VK_RETURN", "VK_S", "VK_SPACE"]


def arg(value, width):
    """An argument of `width` bytes, as the input stores it."""
    return value.to_bytes(width, "little")


def act(action, *args):
    return b"".join(args) + bytes([action])


def key(name):
    return act(HOT_KEY, arg(KEYS.index(name), 1))


def seek_move(x):
    return act(SEEK_MOVE, arg(x + 100, 2))


def advance(ms):
    # The exponent byte first, then ms within 0 .. 2^22 in three bytes.
    return act(ADVANCE, arg(ms, 3), arg(22, 1))


def seed(scripts, actions):
    front = b"".join(s.encode("latin-1") + b"\\;" for s in scripts)
    # Read from the back: the first action is the last byte.
    return front + b"".join(reversed(actions))


FOUR = "{100}{150}A\r\n{200}{250}B|b\r\n{300}{350}C\r\n{400}{450}D\r\n"
BLANK_FIRST = "\r\n{100}{150}A\r\n{200}{250}B\r\n"
BAD_MIDDLE = "{25}{50}a\n\n{x}{1}b\n{75}{100}c\n"
HUGE_GAP = "{0}{25}a\n{2147483647}{2147483647}b\n"

SEEDS = {
    "play_through": seed([FOUR], [act(OPEN), act(PLAY)] + [act(NEXT_TICK)] * 12),
    "blank_first_line": seed([BLANK_FIRST], [act(OPEN), act(PLAY)] + [act(NEXT_TICK)] * 8),
    "bad_lines": seed([BAD_MIDDLE], [act(OPEN), act(PLAY), advance(60_000), act(STOP)]),
    "huge_gap": seed([HUGE_GAP], [act(OPEN), act(PLAY)] + [act(NEXT_TICK)] * 6),
    "seek_shrink_cancel": seed(
        [FOUR, "{1}{2}x\n"],
        [act(OPEN), act(SEEK_DOWN), seek_move(265), act(SEEK_UP), act(REWRITE), act(CANCEL),
         act(PLAY)] + [act(NEXT_TICK)] * 6),
    "failed_open": seed(
        [FOUR],
        [act(OPEN), act(OPEN_MISSING), act(PLAY), advance(20_000), act(STOP), act(REMOVE),
         act(OPEN_MISSING), act(PLAY), act(CANCEL)]),
    "transport_keys": seed(
        [FOUR],
        [act(OPEN), key("VK_RETURN"), advance(8_000), key("VK_SPACE"), advance(1_000),
         key("VK_SPACE"), key("VK_RIGHT"), act(NUDGE, arg(5, 1)), key("VK_LEFT"),
         key("VK_CONTROL"), advance(3_000), key("VK_UP"), key("VK_DOWN"), key("VK_S"),
         act(RAW_MESSAGE, arg(0xC0FF, 8))]),
    "hot_spots_and_settings": seed(
        [FOUR],
        [act(OPEN), act(SETTING, arg(0, 1)), act(SETTING, arg(2, 1)), act(SETTING, arg(4, 1)),
         act(SETTING, arg(6, 1)), act(FPS_PRESS, arg(1, 1)), advance(2_000), act(FPS_RELEASE),
         act(PLAY), advance(7_000), act(PAUSE), act(NEXT), act(PAUSE), act(SYNC),
         act(PREVIOUS), act(NEXT_TICK), act(STOP)]),
    "last_cue_sync": seed(
        [FOUR],
        [act(OPEN), act(PLAY), act(SEEK_DOWN), seek_move(265), act(SEEK_UP), act(NEXT_TICK),
         act(SYNC), act(PREVIOUS), advance(10_000), act(PAUSE), act(PAUSE), act(NEXT_TICK)]),
    # Space while the seek bar is held, the release while paused, Space again:
    # nothing may move while paused, and the run must go on afterwards.
    "pause_during_seek_drag": seed(
        [FOUR],
        [act(OPEN), act(PLAY), advance(7_000), act(SEEK_DOWN), seek_move(200), key("VK_SPACE"),
         advance(60_000), act(SEEK_UP), advance(60_000), key("VK_SPACE")]
        + [act(NEXT_TICK)] * 6),
    "generated": act(NEXT_TICK) * 4 + act(PLAY) + bytes(range(40)) + act(OPEN_GENERATED),
}

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "program_corpus")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
