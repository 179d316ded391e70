<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="about.description">
        <translation>Orvane puts the front window where you want it: with a shortcut, from the panel or on a grid.</translation>
    </message>
    <message id="about.version">
        <translation>Version</translation>
    </message>
    <message id="action.center.detail">
        <translation>Centers the window on the usable area of its display and keeps its size where it fits.</translation>
    </message>
    <message id="action.direction">
        <translation>Direction</translation>
    </message>
    <message id="action.kind">
        <translation>Kind of action</translation>
    </message>
    <message id="action.moveToDisplay.detail">
        <translation>Moves the window to the next or previous display, keeping its position and size relative to the display.</translation>
    </message>
    <message id="action.title">
        <translation>Action</translation>
    </message>
    <message id="cli.error.channel">
        <translation>orvane: the running Orvane cannot be reached: %1</translation>
    </message>
    <message id="cli.error.claim">
        <translation>orvane: Orvane cannot make sure that it runs only once in this session: %1</translation>
    </message>
    <message id="cli.error.extraArgument">
        <translation>orvane: unexpected “%1”; put a name of several words in quotes. See orvane --help.</translation>
    </message>
    <message id="cli.error.missingName">
        <translation>orvane: run needs the name or id of a layout. See orvane --help.</translation>
    </message>
    <message id="cli.error.noAnswer">
        <translation>Orvane did not answer in time.</translation>
    </message>
    <message id="cli.error.noDisplay">
        <translation>orvane: Orvane needs a graphical session: an X11 display, or a Wayland desktop with Xwayland (DISPLAY names none that answers).</translation>
    </message>
    <message id="cli.error.otherUser">
        <translation>Orvane answers only its own user.</translation>
    </message>
    <message id="cli.error.tooLarge">
        <translation>orvane: the request is too large.</translation>
    </message>
    <message id="cli.error.unknownCommand">
        <translation>orvane: unknown command “%1”. See orvane --help.</translation>
    </message>
    <message id="cli.folderRefused">
        <translation>orvane: %1 is not a folder of this user’s own, so another user may have made it; using %2 instead.</translation>
    </message>
    <message id="cli.help">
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

A name is matched exactly first, then without regard to case.

Exit status: 0 done, or the window already in place; 1 the window was not placed,
or no layout has that name; 2 Orvane is not running, or the command is wrong.</translation>
    </message>
    <message id="cli.keptCopy">
        <translation>orvane: your changes could not be saved; they were kept in %1</translation>
    </message>
    <message id="cli.lostCopy">
        <translation>orvane: your changes could not be saved, nor kept beside the layout file: %1</translation>
    </message>
    <message id="cli.notRunning">
        <translation>orvane: Orvane is not running. Start it with orvane.</translation>
    </message>
    <message id="cli.run.ambiguous">
        <translation>orvane: several layouts are named “%1”; run one by its id:</translation>
    </message>
    <message id="cli.run.closest">
        <translation>The closest names:</translation>
    </message>
    <message id="cli.run.dropped">
        <translation>orvane: Orvane is busy with earlier moves; this one was dropped.</translation>
    </message>
    <message id="cli.run.listHint">
        <translation>orvane list prints the layouts.</translation>
    </message>
    <message id="cli.run.unknown">
        <translation>orvane: no layout is named “%1”.</translation>
    </message>
    <message id="direction.next">
        <translation>Next</translation>
    </message>
    <message id="direction.previous">
        <translation>Previous</translation>
    </message>
    <message id="file.changedElsewhere">
        <translation>Another program changed the layout file.</translation>
    </message>
    <message id="file.newerVersion">
        <translation>The layout file was saved by a newer version of Orvane (format %1). Update Orvane to use it, or start over with the initial layouts.</translation>
    </message>
    <message id="file.notSetAside">
        <translation>The unusable layout file could not be moved aside: %1</translation>
    </message>
    <message id="file.problem.open">
        <translation>Show Details</translation>
    </message>
    <message id="file.problem.short">
        <translation>There is a problem with the layout file.</translation>
    </message>
    <message id="file.recover">
        <translation>Use These Layouts</translation>
    </message>
    <message id="file.recovery">
        <translation>Layouts that could not be saved earlier were kept in “%1”.</translation>
    </message>
    <message id="file.retry">
        <translation>Try Again</translation>
    </message>
    <message id="file.setAside">
        <translation>The unusable layout file was kept as “%1”.</translation>
    </message>
    <message id="file.show">
        <translation>Show File</translation>
    </message>
    <message id="file.startOver">
        <translation>Start Over</translation>
    </message>
    <message id="file.startOver.confirm">
        <translation>Start over with the initial layouts? The current file is kept under another name.</translation>
    </message>
    <message id="file.title">
        <translation>Layout File</translation>
    </message>
    <message id="file.unapplied">
        <translation>Another program changed the layout file, and it no longer has what you changed in: %1. Those changes were not made.</translation>
    </message>
    <message id="file.unreadable">
        <translation>The layout file cannot be read. Try again, or start over with the initial layouts.</translation>
    </message>
    <message id="file.unsaved">
        <translation>Your changes could not be saved: %1</translation>
    </message>
    <message id="file.unsaved.short">
        <translation>Your changes are not saved yet.</translation>
    </message>
    <message id="grid.columns">
        <translation>Columns</translation>
    </message>
    <message id="grid.detail">
        <translation>The grid covers every display. Drag across the cells or use the arrow keys, then press Return to place the front window.</translation>
    </message>
    <message id="grid.hint">
        <translation>Arrows move · Shift+arrows resize · Return places · Esc closes</translation>
    </message>
    <message id="grid.rows">
        <translation>Rows</translation>
    </message>
    <message id="grid.selection">
        <translation>Columns %1 of %2, rows %3 of %4</translation>
    </message>
    <message id="grid.span">
        <translation>%1 to %2</translation>
    </message>
    <message id="grid.title">
        <translation>Grid</translation>
    </message>
    <message id="key.command">
        <translation>Super</translation>
    </message>
    <message id="key.control">
        <translation>Ctrl</translation>
    </message>
    <message id="key.option">
        <translation>Alt</translation>
    </message>
    <message id="key.shift">
        <translation>Shift</translation>
    </message>
    <message id="key.space">
        <translation>Space</translation>
    </message>
    <message id="keys.clear">
        <translation>Clear Shortcut</translation>
    </message>
    <message id="keys.conflict.failed">
        <translation>This shortcut could not be registered (error %1).</translation>
    </message>
    <message id="keys.conflict.inUse">
        <translation>Another program, often the window manager, already uses %1. Change or remove it in the window manager’s keyboard settings, or record another shortcut here.</translation>
    </message>
    <message id="keys.conflict.layout">
        <translation>“%1” already uses this shortcut.</translation>
    </message>
    <message id="keys.label">
        <translation>Shortcut</translation>
    </message>
    <message id="keys.none">
        <translation>Record Shortcut</translation>
    </message>
    <message id="keys.recording">
        <translation>Type a Shortcut…</translation>
    </message>
    <message id="keys.taken.notice">
        <translation>Orvane: another program, often the window manager, already uses these shortcuts, so they do nothing in Orvane:%1
Change or remove them in the window manager’s keyboard settings, or record other shortcuts in Orvane’s settings.</translation>
    </message>
    <message id="kind.center">
        <translation>Center</translation>
    </message>
    <message id="kind.moveToDisplay">
        <translation>Move to Display</translation>
    </message>
    <message id="kind.place">
        <translation>Place</translation>
    </message>
    <message id="layout.copy">
        <translation>%1 Copy</translation>
    </message>
    <message id="layout.delete">
        <translation>Delete Layout</translation>
    </message>
    <message id="layout.delete.cancel">
        <translation>Cancel</translation>
    </message>
    <message id="layout.delete.confirm">
        <translation>Delete “%1”?</translation>
    </message>
    <message id="layout.duplicate">
        <translation>Duplicate</translation>
    </message>
    <message id="layout.initial.full">
        <translation>Full Screen</translation>
    </message>
    <message id="layout.initial.left">
        <translation>Left Half</translation>
    </message>
    <message id="layout.initial.right">
        <translation>Right Half</translation>
    </message>
    <message id="layout.moveDown">
        <translation>Move Down</translation>
    </message>
    <message id="layout.moveUp">
        <translation>Move Up</translation>
    </message>
    <message id="layout.name">
        <translation>Name</translation>
    </message>
    <message id="layout.new">
        <translation>New Layout</translation>
    </message>
    <message id="layout.title">
        <translation>Layout</translation>
    </message>
    <message id="layouts.empty">
        <translation>No layouts yet. Add one in Settings.</translation>
    </message>
    <message id="menu.about">
        <translation>About Orvane</translation>
    </message>
    <message id="menu.close">
        <translation>Close</translation>
    </message>
    <message id="menu.copy">
        <translation>Copy</translation>
    </message>
    <message id="menu.cut">
        <translation>Cut</translation>
    </message>
    <message id="menu.edit">
        <translation>Edit</translation>
    </message>
    <message id="menu.front">
        <translation>Bring All to Front</translation>
    </message>
    <message id="menu.hide">
        <translation>Hide Orvane</translation>
    </message>
    <message id="menu.hideOthers">
        <translation>Hide Others</translation>
    </message>
    <message id="menu.minimize">
        <translation>Minimize</translation>
    </message>
    <message id="menu.paste">
        <translation>Paste</translation>
    </message>
    <message id="menu.quit">
        <translation>Quit Orvane</translation>
    </message>
    <message id="menu.quit.short">
        <translation>Quit</translation>
    </message>
    <message id="menu.redo">
        <translation>Redo</translation>
    </message>
    <message id="menu.selectAll">
        <translation>Select All</translation>
    </message>
    <message id="menu.showAll">
        <translation>Show All</translation>
    </message>
    <message id="menu.undo">
        <translation>Undo</translation>
    </message>
    <message id="menu.window">
        <translation>Window</translation>
    </message>
    <message id="menu.zoom">
        <translation>Zoom</translation>
    </message>
    <message id="name.almostFull">
        <translation>Almost Full</translation>
    </message>
    <message id="name.center">
        <translation>Center</translation>
    </message>
    <message id="name.full">
        <translation>Full</translation>
    </message>
    <message id="name.half.bottom">
        <translation>Bottom Half</translation>
    </message>
    <message id="name.half.left">
        <translation>Left Half</translation>
    </message>
    <message id="name.half.right">
        <translation>Right Half</translation>
    </message>
    <message id="name.half.top">
        <translation>Top Half</translation>
    </message>
    <message id="name.next">
        <translation>Next Display</translation>
    </message>
    <message id="name.previous">
        <translation>Previous Display</translation>
    </message>
    <message id="name.quarter.bottomLeft">
        <translation>Bottom Left</translation>
    </message>
    <message id="name.quarter.bottomRight">
        <translation>Bottom Right</translation>
    </message>
    <message id="name.quarter.topLeft">
        <translation>Top Left</translation>
    </message>
    <message id="name.quarter.topRight">
        <translation>Top Right</translation>
    </message>
    <message id="name.third.center">
        <translation>Center Third</translation>
    </message>
    <message id="name.third.left">
        <translation>Left Third</translation>
    </message>
    <message id="name.third.right">
        <translation>Right Third</translation>
    </message>
    <message id="name.twoThirds.left">
        <translation>Left Two Thirds</translation>
    </message>
    <message id="name.twoThirds.right">
        <translation>Right Two Thirds</translation>
    </message>
    <message id="nav.about">
        <translation>About</translation>
    </message>
    <message id="nav.application">
        <translation>Application</translation>
    </message>
    <message id="nav.general">
        <translation>General</translation>
    </message>
    <message id="nav.layouts">
        <translation>Layouts</translation>
    </message>
    <message id="nav.settings">
        <translation>Settings</translation>
    </message>
    <message id="nav.settings.menu">
        <translation>Settings…</translation>
    </message>
    <message id="new.center">
        <translation>Center</translation>
    </message>
    <message id="new.halves">
        <translation>Halves</translation>
    </message>
    <message id="new.large">
        <translation>Large</translation>
    </message>
    <message id="new.next">
        <translation>Move to Next Display</translation>
    </message>
    <message id="new.place">
        <translation>Custom Placement</translation>
    </message>
    <message id="new.previous">
        <translation>Move to Previous Display</translation>
    </message>
    <message id="new.quarters">
        <translation>Quarters</translation>
    </message>
    <message id="new.thirds">
        <translation>Thirds</translation>
    </message>
    <message id="outcome.adjusted">
        <translation>%1: done, the window settled at %2.</translation>
    </message>
    <message id="outcome.invalidMeasure">
        <translation>The layout's measures don't give a usable window size.</translation>
    </message>
    <message id="outcome.moverFailed">
        <translation>The “Orvane v1” shortcut failed (code %1).</translation>
    </message>
    <message id="outcome.noDisplay">
        <translation>No display is available.</translation>
    </message>
    <message id="outcome.noOtherDisplay">
        <translation>There is no other display to move to.</translation>
    </message>
    <message id="outcome.nothingToUndo">
        <translation>Nothing to undo.</translation>
    </message>
    <message id="outcome.other">
        <translation>The window could not be moved: %1</translation>
    </message>
    <message id="outcome.placed">
        <translation>%1: done.</translation>
    </message>
    <message id="outcome.spacingDoesNotFit">
        <translation>The spacing leaves no room for the window.</translation>
    </message>
    <message id="outcome.timedOut">
        <translation>The “Orvane v1” shortcut took too long to answer.</translation>
    </message>
    <message id="outcome.unchanged">
        <translation>The window did not move.</translation>
    </message>
    <message id="outcome.unexpectedResponse">
        <translation>The “Orvane v1” shortcut gave an answer Orvane doesn't understand.</translation>
    </message>
    <message id="outcome.windowClosed">
        <translation>The window was closed.</translation>
    </message>
    <message id="outcome.windowNotFound">
        <translation>The “Orvane v1” shortcut couldn't find the window.</translation>
    </message>
    <message id="placement.capture">
        <translation>Use Front Window</translation>
    </message>
    <message id="placement.detail">
        <translation>Positions are measured from the top-left corner of the display's usable area.</translation>
    </message>
    <message id="placement.height">
        <translation>Height</translation>
    </message>
    <message id="placement.unit">
        <translation>Unit of %1</translation>
    </message>
    <message id="placement.width">
        <translation>Width</translation>
    </message>
    <message id="placement.x">
        <translation>Left</translation>
    </message>
    <message id="placement.y">
        <translation>Top</translation>
    </message>
    <message id="preview.draw">
        <translation>Drag across the grid to draw a placement.</translation>
    </message>
    <message id="preview.size">
        <translation>%1 of %2</translation>
    </message>
    <message id="preview.title">
        <translation>Preview</translation>
    </message>
    <message id="repeat.detail">
        <translation>Pressing a layout's shortcut again on the same window steps it through a half, two thirds and a third of the screen.</translation>
    </message>
    <message id="repeat.title">
        <translation>Repeat to resize</translation>
    </message>
    <message id="segmented.selected">
        <translation>Selected: %1</translation>
    </message>
    <message id="session.wayland">
        <translation>Orvane: this is a Wayland session. Orvane can place only the windows of X11 applications here (those that run through Xwayland); the windows of Wayland applications stay where they are.</translation>
    </message>
    <message id="settings.appearance">
        <translation>Appearance</translation>
    </message>
    <message id="settings.appearance.dark">
        <translation>Dark</translation>
    </message>
    <message id="settings.appearance.light">
        <translation>Light</translation>
    </message>
    <message id="settings.appearance.system">
        <translation>System</translation>
    </message>
    <message id="settings.language">
        <translation>Language</translation>
    </message>
    <message id="settings.language.system">
        <translation>System Language</translation>
    </message>
    <message id="settings.login">
        <translation>Open at login</translation>
    </message>
    <message id="settings.login.failed">
        <translation>Opening at login could not be changed: %1</translation>
    </message>
    <message id="settings.login.notInstalled">
        <translation>%1 is not an installed Orvane, so it cannot open at login.</translation>
    </message>
    <message id="shortcut.check.failed">
        <translation>The “Orvane v1” shortcut could not be checked: %1</translation>
    </message>
    <message id="shortcut.checking">
        <translation>Checking…</translation>
    </message>
    <message id="shortcut.detail">
        <translation>Orvane moves windows through its “Orvane v1” shortcut, which runs beside it.</translation>
    </message>
    <message id="shortcut.install">
        <translation>Install Shortcut</translation>
    </message>
    <message id="shortcut.install.detail">
        <translation>Install the “Orvane v1” shortcut so that Orvane can move windows.</translation>
    </message>
    <message id="shortcut.install.failed">
        <translation>The shortcut could not be installed: %1</translation>
    </message>
    <message id="shortcut.missing">
        <translation>The “Orvane v1” shortcut is not installed.</translation>
    </message>
    <message id="shortcut.notInstalled">
        <translation>Not installed</translation>
    </message>
    <message id="shortcut.ready">
        <translation>Ready</translation>
    </message>
    <message id="shortcut.status">
        <translation>“Orvane v1” shortcut</translation>
    </message>
    <message id="shortcut.title">
        <translation>Window Mover</translation>
    </message>
    <message id="shortcut.unavailable">
        <translation>Shortcuts tool unavailable</translation>
    </message>
    <message id="shortcut.unavailable.detail">
        <translation>The shortcuts tool that runs the “Orvane v1” shortcut could not be started. Check that Orvane is installed completely.</translation>
    </message>
    <message id="shortcut.unknown">
        <translation>Unknown</translation>
    </message>
    <message id="spacing.detail">
        <translation>The gap kept between windows placed side by side, and at the screen edges when that is on.</translation>
    </message>
    <message id="spacing.edges">
        <translation>Also at screen edges</translation>
    </message>
    <message id="spacing.points">
        <translation>Gap</translation>
    </message>
    <message id="spacing.title">
        <translation>Spacing</translation>
    </message>
    <message id="undo.detail">
        <translation>Undo shortcut</translation>
    </message>
    <message id="tray.missing">
        <translation>Orvane: this desktop has no system tray yet. Orvane runs on its shortcuts:%1
Its icon and panel appear by themselves as soon as a system tray does (a desktop panel such as tint2 that has one); there is no need to start Orvane again.</translation>
    </message>
    <message id="undo.title">
        <translation>Undo</translation>
    </message>
    <message id="unit.percent">
        <translation>%</translation>
    </message>
    <message id="unit.points">
        <translation>points</translation>
    </message>
    <message id="unit.size">
        <translation>%1 × %2</translation>
    </message>
    <message id="updates.automatic">
        <translation>Check for updates automatically</translation>
    </message>
    <message id="updates.available">
        <translation>Version %1 is available</translation>
    </message>
    <message id="updates.cancel">
        <translation>Cancel</translation>
    </message>
    <message id="updates.check">
        <translation>Check for Updates…</translation>
    </message>
    <message id="updates.checking">
        <translation>Checking for updates…</translation>
    </message>
    <message id="updates.detail">
        <translation>A check downloads the list of releases from Orvane's website; nothing about you or your windows is sent.</translation>
    </message>
    <message id="updates.download">
        <translation>Download</translation>
    </message>
    <message id="updates.downloadFailed">
        <translation>The download failed.</translation>
    </message>
    <message id="updates.openFailed">
        <translation>The update was saved in %1 but could not be opened: install it from there.</translation>
    </message>
    <message id="updates.downloaded">
        <translation>Downloaded and opened.</translation>
    </message>
    <message id="updates.downloading">
        <translation>Downloading…</translation>
    </message>
    <message id="updates.failed">
        <translation>The check failed.</translation>
    </message>
    <message id="updates.title">
        <translation>Updates</translation>
    </message>
    <message id="updates.upToDate">
        <translation>Orvane is up to date.</translation>
    </message>
    <message id="updates.warning.confirm">
        <translation>Check Now</translation>
    </message>
    <message id="updates.warning.title">
        <translation>Check for updates?</translation>
    </message>
    <message id="welcome.detail">
        <translation>Two steps and you are ready to place windows from the keyboard.</translation>
    </message>
    <message id="welcome.done">
        <translation>Done</translation>
    </message>
    <message id="welcome.step1">
        <translation>1. Install the “Orvane v1” shortcut</translation>
    </message>
    <message id="welcome.step2">
        <translation>2. Try your layouts</translation>
    </message>
    <message id="welcome.step2.detail">
        <translation>Bring a window to the front and press one of these shortcuts.</translation>
    </message>
    <message id="welcome.title">
        <translation>Welcome to Orvane</translation>
    </message>
    <message id="window.none">
        <translation>No window to move: bring another application's window to the front.</translation>
    </message>
</context>
</TS>
