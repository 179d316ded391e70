<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="about.description">
        <source>Orvane puts the front window where you want it: with a shortcut, from the panel or on a grid.</source>
        <translation>Orvane puts the front window where you want it: with a shortcut, from the panel or on a grid.</translation>
    </message>
    <message id="about.version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="action.center.detail">
        <source>Centers the window on the usable area of its display and keeps its size where it fits.</source>
        <translation>Centers the window on the usable area of its display and keeps its size where it fits.</translation>
    </message>
    <message id="action.direction">
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message id="action.kind">
        <source>Kind of action</source>
        <translation>Kind of action</translation>
    </message>
    <message id="action.moveToDisplay.detail">
        <source>Moves the window to the next or previous display, keeping its position and size relative to the display.</source>
        <translation>Moves the window to the next or previous display, keeping its position and size relative to the display.</translation>
    </message>
    <message id="action.title">
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message id="cli.error.channel">
        <source>orvane: the running Orvane cannot be reached: %1</source>
        <translation>orvane: the running Orvane cannot be reached: %1</translation>
    </message>
    <message id="cli.error.claim">
        <source>orvane: Orvane cannot make sure that it runs only once in this session: %1</source>
        <translation>orvane: Orvane cannot make sure that it runs only once in this session: %1</translation>
    </message>
    <message id="cli.error.extraArgument">
        <source>orvane: unexpected “%1”; put a name of several words in quotes. See orvane --help.</source>
        <translation>orvane: unexpected “%1”; put a name of several words in quotes. See orvane --help.</translation>
    </message>
    <message id="cli.error.missingFile">
        <source>orvane: export and import need a file.</source>
        <translation>orvane: export and import need a file.</translation>
    </message>
    <message id="cli.error.missingName">
        <source>orvane: run needs the name or id of a layout. See orvane --help.</source>
        <translation>orvane: run needs the name or id of a layout. See orvane --help.</translation>
    </message>
    <message id="cli.error.noAnswer">
        <source>Orvane did not answer in time.</source>
        <translation>Orvane did not answer in time.</translation>
    </message>
    <message id="cli.error.noDisplay">
        <source>orvane: Orvane needs a graphical session: an X11 display, or a Wayland desktop with Xwayland (DISPLAY names none that answers).</source>
        <translation>orvane: Orvane needs a graphical session: an X11 display, or a Wayland desktop with Xwayland (DISPLAY names none that answers).</translation>
    </message>
    <message id="cli.error.otherUser">
        <source>Orvane answers only its own user.</source>
        <translation>Orvane answers only its own user.</translation>
    </message>
    <message id="cli.error.tooLarge">
        <source>orvane: the request is too large.</source>
        <translation>orvane: the request is too large.</translation>
    </message>
    <message id="cli.error.unknownCommand">
        <source>orvane: unknown command “%1”. See orvane --help.</source>
        <translation>orvane: unknown command “%1”. See orvane --help.</translation>
    </message>
    <message id="cli.export.done">
        <source>orvane: the layouts and their settings were written to %1.</source>
        <translation>orvane: the layouts and their settings were written to %1.</translation>
    </message>
    <message id="cli.export.failed">
        <source>orvane: the layouts could not be written to %1: %2</source>
        <translation>orvane: the layouts could not be written to %1: %2</translation>
    </message>
    <message id="cli.folderRefused">
        <source>orvane: %1 is not a folder of this user’s own, so another user may have made it; using %2 instead.</source>
        <translation>orvane: %1 is not a folder of this user’s own, so another user may have made it; using %2 instead.</translation>
    </message>
    <message id="cli.help">
        <source>Usage: orvane [command]

Without a command, starts Orvane, or shows the running one.

Commands:
  run NAME    run the layout with this name or id on the active window, as its
              shortcut would, and print the outcome
  undo        put the active window back where it was before its last move
  grid        show the grid
  panel       open the panel, its first layout ready for Return
  settings    show the settings
  list        print the layouts, one a line: name, shortcut and id, separated by tabs
  quit        quit Orvane
  --help      print this text
  --version   print the version and build
  export FILE
              write the layouts and their settings to FILE, in the layout file's
              format
  import FILE
              add the layouts of FILE (a file export wrote) after the present ones
  import --replace FILE
              replace the layouts and their settings with those of FILE

A name is matched exactly first, then without regard to case.

Exit status:
  0           done: the window is where the layout puts it, already was, or settled
              at the nearest size it accepts
  1           the window was not placed, or no layout has that name
  2           Orvane is not running, or the command is wrong

Environment:
  XDG_CONFIG_HOME
              the folder of the layouts and the settings (~/.config when unset)
  XDG_RUNTIME_DIR
              the folder of the lock and socket through which the command line
              reaches Orvane where no session bus runs
  DBUS_SESSION_BUS_ADDRESS
              the session bus, on which the running Orvane owns org.orvane.Orvane
  ORVANE_TRACE
              when 1, each step of a placement is printed on standard error

Files:
  ~/.config/org.orvane.Orvane/layouts.json
              the layouts
  ~/.config/org.orvane.Orvane/Orvane.ini
              the settings
  ~/.local/state/orvane/main-window.json
              where the main window was last (XDG_STATE_HOME)
  ~/.cache/orvane/
              what Orvane can work out again (XDG_CACHE_HOME)</source>
        <translation>Usage: orvane [command]

Without a command, starts Orvane, or shows the running one.

Commands:
  run NAME    run the layout with this name or id on the active window, as its
              shortcut would, and print the outcome
  undo        put the active window back where it was before its last move
  grid        show the grid
  panel       open the panel, its first layout ready for Return
  settings    show the settings
  list        print the layouts, one a line: name, shortcut and id, separated by tabs
  quit        quit Orvane
  --help      print this text
  --version   print the version and build
  export FILE
              write the layouts and their settings to FILE, in the layout file's
              format
  import FILE
              add the layouts of FILE (a file export wrote) after the present ones
  import --replace FILE
              replace the layouts and their settings with those of FILE

A name is matched exactly first, then without regard to case.

Exit status:
  0           done: the window is where the layout puts it, already was, or settled
              at the nearest size it accepts
  1           the window was not placed, or no layout has that name
  2           Orvane is not running, or the command is wrong

Environment:
  XDG_CONFIG_HOME
              the folder of the layouts and the settings (~/.config when unset)
  XDG_RUNTIME_DIR
              the folder of the lock and socket through which the command line
              reaches Orvane where no session bus runs
  DBUS_SESSION_BUS_ADDRESS
              the session bus, on which the running Orvane owns org.orvane.Orvane
  ORVANE_TRACE
              when 1, each step of a placement is printed on standard error

Files:
  ~/.config/org.orvane.Orvane/layouts.json
              the layouts
  ~/.config/org.orvane.Orvane/Orvane.ini
              the settings
  ~/.local/state/orvane/main-window.json
              where the main window was last (XDG_STATE_HOME)
  ~/.cache/orvane/
              what Orvane can work out again (XDG_CACHE_HOME)</translation>
    </message>
    <message id="cli.import.added">
        <source>orvane: the layouts of %1 were added.</source>
        <translation>orvane: the layouts of %1 were added.</translation>
    </message>
    <message id="cli.import.failed">
        <source>orvane: %1 could not be imported: %2</source>
        <translation>orvane: %1 could not be imported: %2</translation>
    </message>
    <message id="cli.import.replaced">
        <source>orvane: the layouts and settings of %1 replaced the library.</source>
        <translation>orvane: the layouts and settings of %1 replaced the library.</translation>
    </message>
    <message id="cli.keptCopy">
        <source>orvane: your changes could not be saved; they were kept in %1</source>
        <translation>orvane: your changes could not be saved; they were kept in %1</translation>
    </message>
    <message id="cli.lostCopy">
        <source>orvane: your changes could not be saved, nor kept beside the layout file: %1</source>
        <translation>orvane: your changes could not be saved, nor kept beside the layout file: %1</translation>
    </message>
    <message id="cli.notRunning">
        <source>orvane: Orvane is not running. Start it with orvane.</source>
        <translation>orvane: Orvane is not running. Start it with orvane.</translation>
    </message>
    <message id="cli.run.ambiguous">
        <source>orvane: several layouts are named “%1”; run one by its id:</source>
        <translation>orvane: several layouts are named “%1”; run one by its id:</translation>
    </message>
    <message id="cli.run.closest">
        <source>The closest names:</source>
        <translation>The closest names:</translation>
    </message>
    <message id="cli.run.dropped">
        <source>orvane: Orvane is busy with earlier moves; this one was dropped.</source>
        <translation>orvane: Orvane is busy with earlier moves; this one was dropped.</translation>
    </message>
    <message id="cli.run.listHint">
        <source>orvane list prints the layouts.</source>
        <translation>orvane list prints the layouts.</translation>
    </message>
    <message id="cli.run.unknown">
        <source>orvane: no layout is named “%1”.</source>
        <translation>orvane: no layout is named “%1”.</translation>
    </message>
    <message id="direction.next">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="direction.previous">
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message id="file.changedElsewhere">
        <source>Another program changed the layout file.</source>
        <translation>Another program changed the layout file.</translation>
    </message>
    <message id="file.newerVersion">
        <source>The layout file was saved by a newer version of Orvane (format %1). Update Orvane to use it, or start over with the initial layouts.</source>
        <translation>The layout file was saved by a newer version of Orvane (format %1). Update Orvane to use it, or start over with the initial layouts.</translation>
    </message>
    <message id="file.notSetAside">
        <source>The unusable layout file could not be moved aside: %1</source>
        <translation>The unusable layout file could not be moved aside: %1</translation>
    </message>
    <message id="file.problem.open">
        <source>Show Details</source>
        <translation>Show Details</translation>
    </message>
    <message id="file.problem.short">
        <source>There is a problem with the layout file.</source>
        <translation>There is a problem with the layout file.</translation>
    </message>
    <message id="file.recover">
        <source>Use These Layouts</source>
        <translation>Use These Layouts</translation>
    </message>
    <message id="file.recovery">
        <source>Layouts that could not be saved earlier were kept in “%1”.</source>
        <translation>Layouts that could not be saved earlier were kept in “%1”.</translation>
    </message>
    <message id="file.retry">
        <source>Try Again</source>
        <translation>Try Again</translation>
    </message>
    <message id="file.setAside">
        <source>The unusable layout file was kept as “%1”.</source>
        <translation>The unusable layout file was kept as “%1”.</translation>
    </message>
    <message id="file.show">
        <source>Show File</source>
        <translation>Show File</translation>
    </message>
    <message id="file.startOver">
        <source>Start Over</source>
        <translation>Start Over</translation>
    </message>
    <message id="file.startOver.confirm">
        <source>Start over with the initial layouts? The current file is kept under another name.</source>
        <translation>Start over with the initial layouts? The current file is kept under another name.</translation>
    </message>
    <message id="file.title">
        <source>Layout File</source>
        <translation>Layout File</translation>
    </message>
    <message id="file.unapplied">
        <source>Another program changed the layout file, and it no longer has what you changed in: %1. Those changes were not made.</source>
        <translation>Another program changed the layout file, and it no longer has what you changed in: %1. Those changes were not made.</translation>
    </message>
    <message id="file.unreadable">
        <source>The layout file cannot be read. Try again, or start over with the initial layouts.</source>
        <translation>The layout file cannot be read. Try again, or start over with the initial layouts.</translation>
    </message>
    <message id="file.unsaved">
        <source>Your changes could not be saved: %1</source>
        <translation>Your changes could not be saved: %1</translation>
    </message>
    <message id="file.unsaved.short">
        <source>Your changes are not saved yet.</source>
        <translation>Your changes are not saved yet.</translation>
    </message>
    <message id="grid.columns">
        <source>Columns</source>
        <translation>Columns</translation>
    </message>
    <message id="grid.detail">
        <source>The grid covers every display. Drag across the cells or use the arrow keys, then press Return to place the front window.</source>
        <translation>The grid covers every display. Drag across the cells or use the arrow keys, then press Return to place the front window.</translation>
    </message>
    <message id="grid.hint">
        <source>Arrows move · Shift+arrows resize · Return places · Esc closes</source>
        <translation>Arrows move · Shift+arrows resize · Return places · Esc closes</translation>
    </message>
    <message id="grid.rows">
        <source>Rows</source>
        <translation>Rows</translation>
    </message>
    <message id="grid.selection">
        <source>Columns %1 of %2, rows %3 of %4</source>
        <translation>Columns %1 of %2, rows %3 of %4</translation>
    </message>
    <message id="grid.span">
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message id="grid.title">
        <source>Grid</source>
        <translation>Grid</translation>
    </message>
    <message id="import.missing">
        <source>There is no such file.</source>
        <translation>There is no such file.</translation>
    </message>
    <message id="import.newerVersion">
        <source>A newer version of Orvane wrote it (format %1).</source>
        <translation>A newer version of Orvane wrote it (format %1).</translation>
    </message>
    <message id="import.unreadable">
        <source>It is not a layout file, or it cannot be read.</source>
        <translation>It is not a layout file, or it cannot be read.</translation>
    </message>
    <message id="key.command">
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message id="key.control">
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message id="key.option">
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message id="key.shift">
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message id="key.space">
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message id="keys.clear">
        <source>Clear Shortcut</source>
        <translation>Clear Shortcut</translation>
    </message>
    <message id="keys.conflict.failed">
        <source>This shortcut could not be registered (error %1).</source>
        <translation>This shortcut could not be registered (error %1).</translation>
    </message>
    <message id="keys.conflict.inUse">
        <source>Another program, often the window manager, already uses %1. Change or remove it in the window manager’s keyboard settings, or record another shortcut here.</source>
        <translation>Another program, often the window manager, already uses %1. Change or remove it in the window manager’s keyboard settings, or record another shortcut here.</translation>
    </message>
    <message id="keys.conflict.inUseBy">
        <source>%2 already uses %1. Change or remove it in %2’s shortcut settings, or record another shortcut here.</source>
        <translation>%2 already uses %1. Change or remove it in %2’s shortcut settings, or record another shortcut here.</translation>
    </message>
    <message id="keys.conflict.layout">
        <source>“%1” already uses this shortcut.</source>
        <translation>“%1” already uses this shortcut.</translation>
    </message>
    <message id="keys.label">
        <source>Shortcut</source>
        <translation>Shortcut</translation>
    </message>
    <message id="keys.none">
        <source>Record Shortcut</source>
        <translation>Record Shortcut</translation>
    </message>
    <message id="keys.recording">
        <source>Type a Shortcut…</source>
        <translation>Type a Shortcut…</translation>
    </message>
    <message id="keys.taken.holder">
        <source>%1, used by %2</source>
        <translation>%1, used by %2</translation>
    </message>
    <message id="keys.taken.notice">
        <source>Orvane: another program, often the window manager, already uses these shortcuts, so they do nothing in Orvane:%1
Change or remove them in the window manager’s keyboard settings, or record other shortcuts in Orvane’s settings.</source>
        <translation>Orvane: another program, often the window manager, already uses these shortcuts, so they do nothing in Orvane:%1
Change or remove them in the window manager’s keyboard settings, or record other shortcuts in Orvane’s settings.</translation>
    </message>
    <message id="keys.title">
        <source>Shortcuts</source>
        <translation>Shortcuts</translation>
    </message>
    <message id="kind.center">
        <source>Center</source>
        <translation>Center</translation>
    </message>
    <message id="kind.moveToDisplay">
        <source>Move to Display</source>
        <translation>Move to Display</translation>
    </message>
    <message id="kind.place">
        <source>Place</source>
        <translation>Place</translation>
    </message>
    <message id="layout.copy">
        <source>%1 Copy</source>
        <translation>%1 Copy</translation>
    </message>
    <message id="layout.delete">
        <source>Delete Layout</source>
        <translation>Delete Layout</translation>
    </message>
    <message id="layout.delete.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="layout.delete.confirm">
        <source>Delete “%1”?</source>
        <translation>Delete “%1”?</translation>
    </message>
    <message id="layout.duplicate">
        <source>Duplicate</source>
        <translation>Duplicate</translation>
    </message>
    <message id="layout.initial.full">
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message id="layout.initial.left">
        <source>Left Half</source>
        <translation>Left Half</translation>
    </message>
    <message id="layout.initial.right">
        <source>Right Half</source>
        <translation>Right Half</translation>
    </message>
    <message id="layout.moveDown">
        <source>Move Down</source>
        <translation>Move Down</translation>
    </message>
    <message id="layout.moveUp">
        <source>Move Up</source>
        <translation>Move Up</translation>
    </message>
    <message id="layout.name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="layout.new">
        <source>New Layout</source>
        <translation>New Layout</translation>
    </message>
    <message id="layout.title">
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message id="layouts.empty">
        <source>No layouts yet. Add one in Settings.</source>
        <translation>No layouts yet. Add one in Settings.</translation>
    </message>
    <message id="menu.about">
        <source>About Orvane</source>
        <translation>About Orvane</translation>
    </message>
    <message id="menu.close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="menu.copy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="menu.cut">
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message id="menu.edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="menu.front">
        <source>Bring All to Front</source>
        <translation>Bring All to Front</translation>
    </message>
    <message id="menu.hide">
        <source>Hide Orvane</source>
        <translation>Hide Orvane</translation>
    </message>
    <message id="menu.hideOthers">
        <source>Hide Others</source>
        <translation>Hide Others</translation>
    </message>
    <message id="menu.minimize">
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message id="menu.paste">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="menu.quit">
        <source>Quit Orvane</source>
        <translation>Quit Orvane</translation>
    </message>
    <message id="menu.quit.short">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="menu.redo">
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message id="menu.selectAll">
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message id="menu.showAll">
        <source>Show All</source>
        <translation>Show All</translation>
    </message>
    <message id="menu.undo">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="menu.window">
        <source>Window</source>
        <translation>Window</translation>
    </message>
    <message id="menu.zoom">
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message id="name.almostFull">
        <source>Almost Full</source>
        <translation>Almost Full</translation>
    </message>
    <message id="name.center">
        <source>Center</source>
        <translation>Center</translation>
    </message>
    <message id="name.full">
        <source>Full</source>
        <translation>Full</translation>
    </message>
    <message id="name.half.bottom">
        <source>Bottom Half</source>
        <translation>Bottom Half</translation>
    </message>
    <message id="name.half.left">
        <source>Left Half</source>
        <translation>Left Half</translation>
    </message>
    <message id="name.half.right">
        <source>Right Half</source>
        <translation>Right Half</translation>
    </message>
    <message id="name.half.top">
        <source>Top Half</source>
        <translation>Top Half</translation>
    </message>
    <message id="name.next">
        <source>Next Display</source>
        <translation>Next Display</translation>
    </message>
    <message id="name.previous">
        <source>Previous Display</source>
        <translation>Previous Display</translation>
    </message>
    <message id="name.quarter.bottomLeft">
        <source>Bottom Left</source>
        <translation>Bottom Left</translation>
    </message>
    <message id="name.quarter.bottomRight">
        <source>Bottom Right</source>
        <translation>Bottom Right</translation>
    </message>
    <message id="name.quarter.topLeft">
        <source>Top Left</source>
        <translation>Top Left</translation>
    </message>
    <message id="name.quarter.topRight">
        <source>Top Right</source>
        <translation>Top Right</translation>
    </message>
    <message id="name.third.center">
        <source>Center Third</source>
        <translation>Center Third</translation>
    </message>
    <message id="name.third.left">
        <source>Left Third</source>
        <translation>Left Third</translation>
    </message>
    <message id="name.third.right">
        <source>Right Third</source>
        <translation>Right Third</translation>
    </message>
    <message id="name.twoThirds.left">
        <source>Left Two Thirds</source>
        <translation>Left Two Thirds</translation>
    </message>
    <message id="name.twoThirds.right">
        <source>Right Two Thirds</source>
        <translation>Right Two Thirds</translation>
    </message>
    <message id="nav.about">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="nav.application">
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message id="nav.general">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="nav.layouts">
        <source>Layouts</source>
        <translation>Layouts</translation>
    </message>
    <message id="nav.settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="nav.settings.menu">
        <source>Settings…</source>
        <translation>Settings…</translation>
    </message>
    <message id="new.center">
        <source>Center</source>
        <translation>Center</translation>
    </message>
    <message id="new.halves">
        <source>Halves</source>
        <translation>Halves</translation>
    </message>
    <message id="new.large">
        <source>Large</source>
        <translation>Large</translation>
    </message>
    <message id="new.next">
        <source>Move to Next Display</source>
        <translation>Move to Next Display</translation>
    </message>
    <message id="new.place">
        <source>Custom Placement</source>
        <translation>Custom Placement</translation>
    </message>
    <message id="new.previous">
        <source>Move to Previous Display</source>
        <translation>Move to Previous Display</translation>
    </message>
    <message id="new.quarters">
        <source>Quarters</source>
        <translation>Quarters</translation>
    </message>
    <message id="new.thirds">
        <source>Thirds</source>
        <translation>Thirds</translation>
    </message>
    <message id="outcome.adjusted">
        <source>%1: done, the window settled at %2.</source>
        <translation>%1: done, the window settled at %2.</translation>
    </message>
    <message id="outcome.adjustedFloating">
        <source>%1: done, the window was made floating and settled at %2.</source>
        <translation>%1: done, the window was made floating and settled at %2.</translation>
    </message>
    <message id="outcome.invalidMeasure">
        <source>The layout's measures don't give a usable window size.</source>
        <translation>The layout's measures don't give a usable window size.</translation>
    </message>
    <message id="outcome.moverFailed">
        <source>The “Orvane v1” shortcut failed (code %1).</source>
        <translation>The “Orvane v1” shortcut failed (code %1).</translation>
    </message>
    <message id="outcome.noDisplay">
        <source>No display is available.</source>
        <translation>No display is available.</translation>
    </message>
    <message id="outcome.noOtherDisplay">
        <source>There is no other display to move to.</source>
        <translation>There is no other display to move to.</translation>
    </message>
    <message id="outcome.nothingToUndo">
        <source>Nothing to undo.</source>
        <translation>Nothing to undo.</translation>
    </message>
    <message id="outcome.other">
        <source>The window could not be moved: %1</source>
        <translation>The window could not be moved: %1</translation>
    </message>
    <message id="outcome.placed">
        <source>%1: done.</source>
        <translation>%1: done.</translation>
    </message>
    <message id="outcome.placedFloating">
        <source>%1: done, the window was made floating.</source>
        <translation>%1: done, the window was made floating.</translation>
    </message>
    <message id="outcome.spacingDoesNotFit">
        <source>The spacing leaves no room for the window.</source>
        <translation>The spacing leaves no room for the window.</translation>
    </message>
    <message id="outcome.timedOut">
        <source>The “Orvane v1” shortcut took too long to answer.</source>
        <translation>The “Orvane v1” shortcut took too long to answer.</translation>
    </message>
    <message id="outcome.unchanged">
        <source>The window did not move.</source>
        <translation>The window did not move.</translation>
    </message>
    <message id="outcome.unexpectedResponse">
        <source>The “Orvane v1” shortcut gave an answer Orvane doesn't understand.</source>
        <translation>The “Orvane v1” shortcut gave an answer Orvane doesn't understand.</translation>
    </message>
    <message id="outcome.windowClosed">
        <source>The window was closed.</source>
        <translation>The window was closed.</translation>
    </message>
    <message id="outcome.windowNotFound">
        <source>The “Orvane v1” shortcut couldn't find the window.</source>
        <translation>The “Orvane v1” shortcut couldn't find the window.</translation>
    </message>
    <message id="panel.detail">
        <source>Panel shortcut</source>
        <translation>Panel shortcut</translation>
    </message>
    <message id="panel.title">
        <source>Open Panel</source>
        <translation>Open Panel</translation>
    </message>
    <message id="placement.capture">
        <source>Use Front Window</source>
        <translation>Use Front Window</translation>
    </message>
    <message id="placement.detail">
        <source>Positions are measured from the top-left corner of the display's usable area.</source>
        <translation>Positions are measured from the top-left corner of the display's usable area.</translation>
    </message>
    <message id="placement.height">
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message id="placement.unit">
        <source>Unit of %1</source>
        <translation>Unit of %1</translation>
    </message>
    <message id="placement.width">
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message id="placement.x">
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message id="placement.y">
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message id="preview.draw">
        <source>Drag across the grid to draw a placement.</source>
        <translation>Drag across the grid to draw a placement.</translation>
    </message>
    <message id="preview.size">
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message id="preview.title">
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message id="repeat.detail">
        <source>Pressing a layout's shortcut again on the same window steps it through a half, two thirds and a third of the screen.</source>
        <translation>Pressing a layout's shortcut again on the same window steps it through a half, two thirds and a third of the screen.</translation>
    </message>
    <message id="repeat.title">
        <source>Repeat to resize</source>
        <translation>Repeat to resize</translation>
    </message>
    <message id="segmented.selected">
        <source>Selected: %1</source>
        <translation>Selected: %1</translation>
    </message>
    <message id="session.wayland">
        <source>Orvane: this is a Wayland session. Orvane can place only the windows of X11 applications here (those that run through Xwayland); the windows of Wayland applications stay where they are.</source>
        <translation>Orvane: this is a Wayland session. Orvane can place only the windows of X11 applications here (those that run through Xwayland); the windows of Wayland applications stay where they are.</translation>
    </message>
    <message id="settings.appearance">
        <source>Appearance</source>
        <translation>Appearance</translation>
    </message>
    <message id="settings.appearance.dark">
        <source>Dark</source>
        <translation>Dark</translation>
    </message>
    <message id="settings.appearance.light">
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message id="settings.appearance.system">
        <source>System</source>
        <translation>System</translation>
    </message>
    <message id="settings.language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="settings.language.system">
        <source>System Language</source>
        <translation>System Language</translation>
    </message>
    <message id="settings.login">
        <source>Open at login</source>
        <translation>Open at login</translation>
    </message>
    <message id="settings.login.failed">
        <source>Opening at login could not be changed: %1</source>
        <translation>Opening at login could not be changed: %1</translation>
    </message>
    <message id="settings.login.notInstalled">
        <source>%1 is not an installed Orvane, so it cannot open at login.</source>
        <translation>%1 is not an installed Orvane, so it cannot open at login.</translation>
    </message>
    <message id="shortcut.awaitingLogin">
        <source>Ready at the next login</source>
        <translation>Ready at the next login</translation>
    </message>
    <message id="shortcut.awaitingLogin.detail">
        <source>GNOME loads Orvane’s extension only when you log in: log out and log in again, and Orvane can then move windows.</source>
        <translation>GNOME loads Orvane’s extension only when you log in: log out and log in again, and Orvane can then move windows.</translation>
    </message>
    <message id="shortcut.awaitingLogin.short">
        <source>Log out and log in again: GNOME loads Orvane’s extension only at login.</source>
        <translation>Log out and log in again: GNOME loads Orvane’s extension only at login.</translation>
    </message>
    <message id="shortcut.check.failed">
        <source>The “Orvane v1” shortcut could not be checked: %1</source>
        <translation>The “Orvane v1” shortcut could not be checked: %1</translation>
    </message>
    <message id="shortcut.checking">
        <source>Checking…</source>
        <translation>Checking…</translation>
    </message>
    <message id="shortcut.detail">
        <source>Orvane moves windows through its “Orvane v1” shortcut, which runs beside it.</source>
        <translation>Orvane moves windows through its “Orvane v1” shortcut, which runs beside it.</translation>
    </message>
    <message id="shortcut.install">
        <source>Install Shortcut</source>
        <translation>Install Shortcut</translation>
    </message>
    <message id="shortcut.install.detail">
        <source>Install the “Orvane v1” shortcut so that Orvane can move windows.</source>
        <translation>Install the “Orvane v1” shortcut so that Orvane can move windows.</translation>
    </message>
    <message id="shortcut.install.failed">
        <source>The shortcut could not be installed: %1</source>
        <translation>The shortcut could not be installed: %1</translation>
    </message>
    <message id="shortcut.missing">
        <source>The “Orvane v1” shortcut is not installed.</source>
        <translation>The “Orvane v1” shortcut is not installed.</translation>
    </message>
    <message id="shortcut.notInstalled">
        <source>Not installed</source>
        <translation>Not installed</translation>
    </message>
    <message id="shortcut.ready">
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message id="shortcut.status">
        <source>“Orvane v1” shortcut</source>
        <translation>“Orvane v1” shortcut</translation>
    </message>
    <message id="shortcut.title">
        <source>Window Mover</source>
        <translation>Window Mover</translation>
    </message>
    <message id="shortcut.unavailable">
        <source>Shortcuts tool unavailable</source>
        <translation>Shortcuts tool unavailable</translation>
    </message>
    <message id="shortcut.unavailable.detail">
        <source>The shortcuts tool that runs the “Orvane v1” shortcut could not be started. Check that Orvane is installed completely.</source>
        <translation>The shortcuts tool that runs the “Orvane v1” shortcut could not be started. Check that Orvane is installed completely.</translation>
    </message>
    <message id="shortcut.unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="spacing.detail">
        <source>The gap kept between windows placed side by side, and at the screen edges when that is on.</source>
        <translation>The gap kept between windows placed side by side, and at the screen edges when that is on.</translation>
    </message>
    <message id="spacing.edges">
        <source>Also at screen edges</source>
        <translation>Also at screen edges</translation>
    </message>
    <message id="spacing.points">
        <source>Gap</source>
        <translation>Gap</translation>
    </message>
    <message id="spacing.title">
        <source>Spacing</source>
        <translation>Spacing</translation>
    </message>
    <message id="transfer.allFiles">
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message id="transfer.export">
        <source>Export Layouts…</source>
        <translation>Export Layouts…</translation>
    </message>
    <message id="transfer.export.failed">
        <source>The layouts could not be exported</source>
        <translation>The layouts could not be exported</translation>
    </message>
    <message id="transfer.filter">
        <source>Layout files (*.json)</source>
        <translation>Layout files (*.json)</translation>
    </message>
    <message id="transfer.import">
        <source>Import Layouts…</source>
        <translation>Import Layouts…</translation>
    </message>
    <message id="transfer.import.add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="transfer.import.detail">
        <source>Add puts them after your layouts; where two have the same shortcut, yours keeps it. Replace puts them and their settings in place of your layouts and settings.</source>
        <translation>Add puts them after your layouts; where two have the same shortcut, yours keeps it. Replace puts them and their settings in place of your layouts and settings.</translation>
    </message>
    <message id="transfer.import.failed">
        <source>The layouts could not be imported</source>
        <translation>The layouts could not be imported</translation>
    </message>
    <message id="transfer.import.question">
        <source>Add these layouts to yours?</source>
        <translation>Add these layouts to yours?</translation>
    </message>
    <message id="transfer.import.replace">
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message id="tray.missing">
        <source>Orvane: this desktop has no system tray yet. Orvane runs on its shortcuts:%1
Its icon and panel appear by themselves as soon as a system tray does (a desktop panel such as tint2 that has one); there is no need to start Orvane again.</source>
        <translation>Orvane: this desktop has no system tray yet. Orvane runs on its shortcuts:%1
Its icon and panel appear by themselves as soon as a system tray does (a desktop panel such as tint2 that has one); there is no need to start Orvane again.</translation>
    </message>
    <message id="undo.detail">
        <source>Undo shortcut</source>
        <translation>Undo shortcut</translation>
    </message>
    <message id="undo.title">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="unit.percent">
        <source>%</source>
        <translation>%</translation>
    </message>
    <message id="unit.points">
        <source>points</source>
        <translation>points</translation>
    </message>
    <message id="unit.size">
        <source>%1 × %2</source>
        <translation>%1 × %2</translation>
    </message>
    <message id="updates.automatic">
        <source>Check for updates automatically</source>
        <translation>Check for updates automatically</translation>
    </message>
    <message id="updates.available">
        <source>Version %1 is available</source>
        <translation>Version %1 is available</translation>
    </message>
    <message id="updates.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="updates.check">
        <source>Check for Updates…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message id="updates.checking">
        <source>Checking for updates…</source>
        <translation>Checking for updates…</translation>
    </message>
    <message id="updates.detail">
        <source>A check downloads the list of releases from Orvane's website; nothing about you or your windows is sent.</source>
        <translation>A check downloads the list of releases from Orvane's website; nothing about you or your windows is sent.</translation>
    </message>
    <message id="updates.download">
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="updates.downloadFailed">
        <source>The download failed.</source>
        <translation>The download failed.</translation>
    </message>
    <message id="updates.downloaded">
        <source>Downloaded and opened.</source>
        <translation>Downloaded and opened.</translation>
    </message>
    <message id="updates.downloading">
        <source>Downloading…</source>
        <translation>Downloading…</translation>
    </message>
    <message id="updates.failed">
        <source>The check failed.</source>
        <translation>The check failed.</translation>
    </message>
    <message id="updates.openFailed">
        <source>The update was saved in %1 but could not be opened: install it from there.</source>
        <translation>The update was saved in %1 but could not be opened: install it from there.</translation>
    </message>
    <message id="updates.title">
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message id="updates.upToDate">
        <source>Orvane is up to date.</source>
        <translation>Orvane is up to date.</translation>
    </message>
    <message id="updates.warning.confirm">
        <source>Check Now</source>
        <translation>Check Now</translation>
    </message>
    <message id="updates.warning.title">
        <source>Check for updates?</source>
        <translation>Check for updates?</translation>
    </message>
    <message id="welcome.detail">
        <source>Two steps and you are ready to place windows from the keyboard.</source>
        <translation>Two steps and you are ready to place windows from the keyboard.</translation>
    </message>
    <message id="welcome.done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="welcome.step1">
        <source>1. Install the “Orvane v1” shortcut</source>
        <translation>1. Install the “Orvane v1” shortcut</translation>
    </message>
    <message id="welcome.step2">
        <source>2. Try your layouts</source>
        <translation>2. Try your layouts</translation>
    </message>
    <message id="welcome.step2.detail">
        <source>Bring a window to the front and press one of these shortcuts.</source>
        <translation>Bring a window to the front and press one of these shortcuts.</translation>
    </message>
    <message id="welcome.title">
        <source>Welcome to Orvane</source>
        <translation>Welcome to Orvane</translation>
    </message>
    <message id="window.none">
        <source>No window to move: bring another application's window to the front.</source>
        <translation>No window to move: bring another application's window to the front.</translation>
    </message>
</context>
</TS>
