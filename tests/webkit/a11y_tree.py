"""What a screen reader finds of the page, read over AT-SPI: one fact per line.

Usage: a11y_tree.py   (on the session bus whose accessibility bus the program uses)
Run with Debian's python3, which has pyatspi.
"""
import sys

import pyatspi


def walk(acc, depth=0):
    yield acc
    if depth > 40:
        return
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return ''


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.name == 'Vantrell'), None)
    if app is None:
        print('FACT app none')
        return
    nodes = list(walk(app))
    document = next((n for n in nodes if n.getRoleName() == 'document web'), None)
    if document is None:
        print('FACT document none')
        return
    page = list(walk(document))
    unnamed = [n for n in page if n.getRoleName() == 'push button' and not n.name.strip()]
    print('FACT unnamed-buttons %d' % len(unnamed))
    for box in (n for n in page if n.getRoleName() == 'list box'):
        options = [n for n in walk(box) if n is not box and n.getRoleName() == 'list item']
        selected = [o.name for o in options if o.getState().contains(pyatspi.STATE_SELECTED)]
        print('FACT listbox %s: %d options, first %s, selected %s' % (
            box.name, len(options), options[0].name if options else '-', ','.join(selected) or '-'))
    for status in (n for n in page if n.getRoleName() == 'status bar'):
        print('FACT status %s' % (text_of(status) or '-'))


if __name__ == '__main__':
    sys.exit(main())
