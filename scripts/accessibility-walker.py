#!/usr/bin/env python3
"""Walks the program's accessible tree over AT-SPI, as a screen reader sees it.

  accessibility-walker.py find SECONDS            the application appears within the time
  accessibility-walker.py list FAMILIES           the species list is a tree of that many rows
  accessibility-walker.py unfolded                the first family and species stand unfolded,
                                                  the species' row has the focus
  accessibility-walker.py play                    the play action of the first recording row
  accessibility-walker.py unnamed                 controls (buttons, sliders, scroll bars, check
                                                  boxes, text fields, spin and combo boxes, lists,
                                                  tables, trees, page tabs) without a name, one a
                                                  line (none: prints nothing)
  accessibility-walker.py windows WINDOWS         the program shows at least that many windows;
                                                  per window the count of its unnamed controls,
                                                  then those controls, one a line
  accessibility-walker.py show                    a short listing of the tree
"""
import sys
import time

import pyatspi

CONTROL_ROLES = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SCROLL_BAR,
                 pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX,
                 pyatspi.ROLE_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_COMBO_BOX,
                 pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_PAGE_TAB)


def is_control(node):
    """A control the person at the screen works: a combo box's own drop-down list is spoken
    through the combo box."""
    if node.getRole() not in CONTROL_ROLES:
        return False
    parent = node.parent
    return not (node.getRole() == pyatspi.ROLE_LIST and parent is not None and
                parent.getRole() == pyatspi.ROLE_COMBO_BOX)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name and 'velmora' in app.name.lower():
            return app
    return None


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def unnamed_controls(node):
    return [f'{control.getRoleName()} under "{control.parent.name}" ({control.parent.getRoleName()})'
            for control, _ in walk(node)
            if is_control(control) and not control.name]


def species_list(app):
    for node, _ in walk(app):
        if node.getRole() == pyatspi.ROLE_TREE:
            return node
    sys.exit('no tree in the program\'s accessible tree')


def rows(tree):
    return [tree.getChildAtIndex(i) for i in range(tree.childCount)
            if tree.getChildAtIndex(i).getRole() in (pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_TABLE_CELL)]


def states(node):
    return node.getState()


def main():
    command = sys.argv[1]
    if command == 'find':
        deadline = time.time() + float(sys.argv[2])
        while time.time() < deadline:
            if application():
                print('found')
                return
            time.sleep(0.2)
        sys.exit('the program is not on the accessibility bus')
    app = application()
    if app is None:
        sys.exit('the program is not on the accessibility bus')
    if command == 'list':
        items = rows(species_list(app))
        print(f'{len(items)} rows exposed of {sys.argv[2]} families painted')
        if len(items) != int(sys.argv[2]):
            sys.exit(1)
        for item in items:
            if not item.getState().contains(pyatspi.STATE_EXPANDABLE) or not item.name:
                sys.exit(f'the row "{item.name}" is not a named, expandable family')
    elif command == 'unfolded':
        items = rows(species_list(app))
        family, species = items[0], items[1]
        print(f'family "{family.name}" ({family.description}), '
              f'species "{species.name}" ({species.description})')
        if not family.getState().contains(pyatspi.STATE_EXPANDED):
            sys.exit('the family is not expanded')
        if not species.description.startswith('species') or \
                not species.getState().contains(pyatspi.STATE_EXPANDED):
            sys.exit('the species is not expanded')
        if not species.getState().contains(pyatspi.STATE_SELECTED):
            sys.exit('the species is not the current row')
    elif command == 'play':
        # The first recording off an audio CD (those play only with the CD in a drive); the
        # species after the unfolded one are unfolded through their rows' action until one shows.
        for _ in range(8):
            for item in rows(species_list(app)):
                action = item.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
                if 'Play' in names and 'audio CD' not in item.name:
                    print(f'"{item.name}" ({item.description}): {names}')
                    action.doAction(names.index('Play'))
                    return
            for item in rows(species_list(app)):
                action = item.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
                if item.description.startswith('species') and 'Unfold' in names:
                    action.doAction(names.index('Unfold'))
                    time.sleep(1)
                    break
        sys.exit('no recording row')
    elif command == 'unnamed':
        for control in unnamed_controls(app):
            print(control)
    elif command == 'windows':
        windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
        windows = [window for window in windows if window is not None]
        unnamed = []
        for window in windows:
            controls = unnamed_controls(window)
            checked = sum(1 for node, _ in walk(window) if is_control(node))
            print(f'window "{window.name}" ({window.getRoleName()}): '
                  f'{len(controls)} unnamed of {checked} controls')
            unnamed += [f'  in "{window.name}": {control}' for control in controls]
        print(f'unnamed in all: {len(unnamed)}')
        for control in unnamed:
            print(control)
        if len(windows) < int(sys.argv[2]):
            sys.exit(f'{len(windows)} windows shown, {sys.argv[2]} expected')
        if unnamed:
            sys.exit(1)
    elif command == 'show':
        for node, depth in walk(app):
            if depth <= 12 and node.getRoleName() not in ("menu item", "popup menu", "separator"):
                print(f'{"  " * depth}{node.getRoleName()}: "{node.name}" {node.description}')


if __name__ == '__main__':
    main()
