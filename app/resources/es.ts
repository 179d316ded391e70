<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name></name>
    <message id="about.description">
        <source>Orvane puts the front window where you want it: with a shortcut, from the panel or on a grid.</source>
        <translation>Orvane coloca la ventana activa donde quieras: con un atajo, desde el panel o sobre una cuadrícula.</translation>
    </message>
    <message id="about.version">
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message id="action.center.detail">
        <source>Centers the window on the usable area of its display and keeps its size where it fits.</source>
        <translation>Centra la ventana en el área útil de su pantalla y conserva su tamaño si cabe.</translation>
    </message>
    <message id="action.direction">
        <source>Direction</source>
        <translation>Dirección</translation>
    </message>
    <message id="action.kind">
        <source>Kind of action</source>
        <translation>Tipo de acción</translation>
    </message>
    <message id="action.moveToDisplay.detail">
        <source>Moves the window to the next or previous display, keeping its position and size relative to the display.</source>
        <translation>Mueve la ventana a la pantalla siguiente o anterior y conserva su posición y su tamaño relativos a la pantalla.</translation>
    </message>
    <message id="action.title">
        <source>Action</source>
        <translation>Acción</translation>
    </message>
    <message id="cli.error.channel">
        <source>orvane: the running Orvane cannot be reached: %1</source>
        <translation>orvane: no se puede llegar al Orvane en marcha: %1</translation>
    </message>
    <message id="cli.error.claim">
        <source>orvane: Orvane cannot make sure that it runs only once in this session: %1</source>
        <translation>orvane: Orvane no puede asegurarse de ejecutarse una sola vez en esta sesión: %1</translation>
    </message>
    <message id="cli.error.extraArgument">
        <source>orvane: unexpected “%1”; put a name of several words in quotes. See orvane --help.</source>
        <translation>orvane: «%1» sobra; pon entre comillas un nombre de varias palabras. Consulta orvane --help.</translation>
    </message>
    <message id="cli.error.missingFile">
        <source>orvane: export and import need a file.</source>
        <translation>orvane: export e import necesitan un archivo.</translation>
    </message>
    <message id="cli.error.missingName">
        <source>orvane: run needs the name or id of a layout. See orvane --help.</source>
        <translation>orvane: run necesita el nombre o el id de una disposición. Consulta orvane --help.</translation>
    </message>
    <message id="cli.error.noAnswer">
        <source>Orvane did not answer in time.</source>
        <translation>Orvane no respondió a tiempo.</translation>
    </message>
    <message id="cli.error.noDisplay">
        <source>orvane: Orvane needs a graphical session: an X11 display, or a Wayland desktop with Xwayland (DISPLAY names none that answers).</source>
        <translation>orvane: Orvane necesita una sesión gráfica: una pantalla X11 o un escritorio Wayland con Xwayland (DISPLAY no nombra ninguna que responda).</translation>
    </message>
    <message id="cli.error.otherUser">
        <source>Orvane answers only its own user.</source>
        <translation>Orvane solo responde a su propio usuario.</translation>
    </message>
    <message id="cli.error.tooLarge">
        <source>orvane: the request is too large.</source>
        <translation>orvane: la petición es demasiado grande.</translation>
    </message>
    <message id="cli.error.unknownCommand">
        <source>orvane: unknown command “%1”. See orvane --help.</source>
        <translation>orvane: orden desconocida «%1». Consulta orvane --help.</translation>
    </message>
    <message id="cli.export.done">
        <source>orvane: the layouts and their settings were written to %1.</source>
        <translation>orvane: las disposiciones y sus ajustes se guardaron en %1.</translation>
    </message>
    <message id="cli.export.failed">
        <source>orvane: the layouts could not be written to %1: %2</source>
        <translation>orvane: no se pudieron guardar las disposiciones en %1: %2</translation>
    </message>
    <message id="cli.folderRefused">
        <source>orvane: %1 is not a folder of this user’s own, so another user may have made it; using %2 instead.</source>
        <translation>orvane: %1 no es una carpeta propia de este usuario, así que puede haberla creado otro; se usa %2 en su lugar.</translation>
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
        <translation>Uso: orvane [orden]

Sin orden, inicia Orvane o muestra el que ya está en marcha.

Órdenes:
  run NOMBRE  aplica a la ventana activa la disposición con ese nombre o id, como lo
              haría su atajo, y muestra el resultado
  undo        devuelve la ventana activa a donde estaba antes de su último movimiento
  grid        muestra la cuadrícula
  panel       abre el panel, con su primera disposición lista para Intro
  settings    muestra los ajustes
  list        muestra las disposiciones, una por línea: nombre, atajo e id, separados
              por tabuladores
  quit        cierra Orvane
  --help      muestra este texto
  --version   muestra la versión y la compilación
  export FILE
              guarda las disposiciones y sus ajustes en FILE, con el formato del
              archivo de disposiciones
  import FILE
              añade las disposiciones de FILE (un archivo que escribió export) tras
              las que hay
  import --replace FILE
              sustituye las disposiciones y sus ajustes por los de FILE

Un nombre se busca primero tal cual y después sin distinguir mayúsculas.

Estado de salida:
  0           hecho: la ventana está donde la pone la disposición, ya lo estaba, o se
              quedó en el tamaño más cercano que acepta
  1           la ventana no se colocó, o ninguna disposición tiene ese nombre
  2           Orvane no está en marcha, o la orden no es correcta

Entorno:
  XDG_CONFIG_HOME
              la carpeta de las disposiciones y los ajustes (~/.config si no está
              definida)
  XDG_RUNTIME_DIR
              la carpeta del cerrojo y del socket por los que la línea de órdenes
              llega a Orvane donde no hay bus de sesión
  DBUS_SESSION_BUS_ADDRESS
              el bus de sesión, en el que el Orvane en marcha tiene el nombre
              org.orvane.Orvane
  ORVANE_TRACE
              con 1, cada paso de una colocación se muestra en la salida de errores

Archivos:
  ~/.config/org.orvane.Orvane/layouts.json
              las disposiciones
  ~/.config/org.orvane.Orvane/Orvane.ini
              los ajustes
  ~/.local/state/orvane/main-window.json
              dónde estuvo la ventana principal por última vez (XDG_STATE_HOME)
  ~/.cache/orvane/
              lo que Orvane puede volver a calcular (XDG_CACHE_HOME)</translation>
    </message>
    <message id="cli.import.added">
        <source>orvane: the layouts of %1 were added.</source>
        <translation>orvane: se añadieron las disposiciones de %1.</translation>
    </message>
    <message id="cli.import.failed">
        <source>orvane: %1 could not be imported: %2</source>
        <translation>orvane: no se pudo importar %1: %2</translation>
    </message>
    <message id="cli.import.replaced">
        <source>orvane: the layouts and settings of %1 replaced the library.</source>
        <translation>orvane: las disposiciones y los ajustes de %1 sustituyeron a la biblioteca.</translation>
    </message>
    <message id="cli.keptCopy">
        <source>orvane: your changes could not be saved; they were kept in %1</source>
        <translation>orvane: no se han podido guardar tus cambios; se guardaron en %1</translation>
    </message>
    <message id="cli.lostCopy">
        <source>orvane: your changes could not be saved, nor kept beside the layout file: %1</source>
        <translation>orvane: no se han podido guardar tus cambios, ni junto al archivo de disposiciones: %1</translation>
    </message>
    <message id="cli.notRunning">
        <source>orvane: Orvane is not running. Start it with orvane.</source>
        <translation>orvane: Orvane no está en marcha. Inícialo con orvane.</translation>
    </message>
    <message id="cli.run.ambiguous">
        <source>orvane: several layouts are named “%1”; run one by its id:</source>
        <translation>orvane: varias disposiciones se llaman «%1»; aplica una por su id:</translation>
    </message>
    <message id="cli.run.closest">
        <source>The closest names:</source>
        <translation>Los nombres más parecidos:</translation>
    </message>
    <message id="cli.run.dropped">
        <source>orvane: Orvane is busy with earlier moves; this one was dropped.</source>
        <translation>orvane: Orvane está ocupado con movimientos anteriores; este se ha descartado.</translation>
    </message>
    <message id="cli.run.listHint">
        <source>orvane list prints the layouts.</source>
        <translation>orvane list muestra las disposiciones.</translation>
    </message>
    <message id="cli.run.unknown">
        <source>orvane: no layout is named “%1”.</source>
        <translation>orvane: ninguna disposición se llama «%1».</translation>
    </message>
    <message id="direction.next">
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message id="direction.previous">
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message id="file.changedElsewhere">
        <source>Another program changed the layout file.</source>
        <translation>Otro programa ha cambiado el archivo de disposiciones.</translation>
    </message>
    <message id="file.newerVersion">
        <source>The layout file was saved by a newer version of Orvane (format %1). Update Orvane to use it, or start over with the initial layouts.</source>
        <translation>El archivo de disposiciones se guardó con una versión más reciente de Orvane (formato %1). Actualiza Orvane para usarlo o empieza de nuevo con las disposiciones iniciales.</translation>
    </message>
    <message id="file.notSetAside">
        <source>The unusable layout file could not be moved aside: %1</source>
        <translation>No se pudo apartar el archivo de disposiciones inutilizable: %1</translation>
    </message>
    <message id="file.problem.open">
        <source>Show Details</source>
        <translation>Ver detalles</translation>
    </message>
    <message id="file.problem.short">
        <source>There is a problem with the layout file.</source>
        <translation>Hay un problema con el archivo de disposiciones.</translation>
    </message>
    <message id="file.recover">
        <source>Use These Layouts</source>
        <translation>Usar estas disposiciones</translation>
    </message>
    <message id="file.recovery">
        <source>Layouts that could not be saved earlier were kept in “%1”.</source>
        <translation>Las disposiciones que no se pudieron guardar antes se guardaron en «%1».</translation>
    </message>
    <message id="file.retry">
        <source>Try Again</source>
        <translation>Reintentar</translation>
    </message>
    <message id="file.setAside">
        <source>The unusable layout file was kept as “%1”.</source>
        <translation>El archivo de disposiciones inutilizable se ha guardado como «%1».</translation>
    </message>
    <message id="file.show">
        <source>Show File</source>
        <translation>Mostrar archivo</translation>
    </message>
    <message id="file.startOver">
        <source>Start Over</source>
        <translation>Empezar de nuevo</translation>
    </message>
    <message id="file.startOver.confirm">
        <source>Start over with the initial layouts? The current file is kept under another name.</source>
        <translation>¿Empezar de nuevo con las disposiciones iniciales? El archivo actual se conserva con otro nombre.</translation>
    </message>
    <message id="file.title">
        <source>Layout File</source>
        <translation>Archivo de disposiciones</translation>
    </message>
    <message id="file.unapplied">
        <source>Another program changed the layout file, and it no longer has what you changed in: %1. Those changes were not made.</source>
        <translation>Otro programa ha cambiado el archivo de disposiciones, que ya no tiene lo que cambiaste en: %1. Esos cambios no se han hecho.</translation>
    </message>
    <message id="file.unreadable">
        <source>The layout file cannot be read. Try again, or start over with the initial layouts.</source>
        <translation>No se puede leer el archivo de disposiciones. Vuelve a intentarlo o empieza de nuevo con las disposiciones iniciales.</translation>
    </message>
    <message id="file.unsaved">
        <source>Your changes could not be saved: %1</source>
        <translation>No se han podido guardar los cambios: %1</translation>
    </message>
    <message id="file.unsaved.short">
        <source>Your changes are not saved yet.</source>
        <translation>Tus cambios aún no se han guardado.</translation>
    </message>
    <message id="grid.columns">
        <source>Columns</source>
        <translation>Columnas</translation>
    </message>
    <message id="grid.detail">
        <source>The grid covers every display. Drag across the cells or use the arrow keys, then press Return to place the front window.</source>
        <translation>La cuadrícula cubre todas las pantallas. Arrastra sobre las celdas o usa las flechas y pulsa Intro para colocar la ventana activa.</translation>
    </message>
    <message id="grid.hint">
        <source>Arrows move · Shift+arrows resize · Return places · Esc closes</source>
        <translation>Flechas: mover · Mayús+flechas: cambiar tamaño · Intro: colocar · Esc: cerrar</translation>
    </message>
    <message id="grid.rows">
        <source>Rows</source>
        <translation>Filas</translation>
    </message>
    <message id="grid.selection">
        <source>Columns %1 of %2, rows %3 of %4</source>
        <translation>Columnas %1 de %2, filas %3 de %4</translation>
    </message>
    <message id="grid.span">
        <source>%1 to %2</source>
        <translation>%1 a %2</translation>
    </message>
    <message id="grid.title">
        <source>Grid</source>
        <translation>Cuadrícula</translation>
    </message>
    <message id="import.missing">
        <source>There is no such file.</source>
        <translation>No existe ese archivo.</translation>
    </message>
    <message id="import.newerVersion">
        <source>A newer version of Orvane wrote it (format %1).</source>
        <translation>Lo escribió una versión más reciente de Orvane (formato %1).</translation>
    </message>
    <message id="import.unreadable">
        <source>It is not a layout file, or it cannot be read.</source>
        <translation>No es un archivo de disposiciones, o no se puede leer.</translation>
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
        <translation>Mayús</translation>
    </message>
    <message id="key.space">
        <source>Space</source>
        <translation>Espacio</translation>
    </message>
    <message id="keys.clear">
        <source>Clear Shortcut</source>
        <translation>Borrar atajo</translation>
    </message>
    <message id="keys.conflict.failed">
        <source>This shortcut could not be registered (error %1).</source>
        <translation>No se pudo registrar este atajo (error %1).</translation>
    </message>
    <message id="keys.conflict.inUse">
        <source>Another program, often the window manager, already uses %1. Change or remove it in the window manager’s keyboard settings, or record another shortcut here.</source>
        <translation>Otro programa, a menudo el gestor de ventanas, ya usa %1. Cámbialo o quítalo en los atajos de teclado del gestor de ventanas, o graba aquí otro atajo.</translation>
    </message>
    <message id="keys.conflict.inUseBy">
        <source>%2 already uses %1. Change or remove it in %2’s shortcut settings, or record another shortcut here.</source>
        <translation>%2 ya usa %1. Cámbialo o quítalo en los atajos de %2, o graba aquí otro atajo.</translation>
    </message>
    <message id="keys.conflict.layout">
        <source>“%1” already uses this shortcut.</source>
        <translation>«%1» ya usa este atajo.</translation>
    </message>
    <message id="keys.label">
        <source>Shortcut</source>
        <translation>Atajo</translation>
    </message>
    <message id="keys.none">
        <source>Record Shortcut</source>
        <translation>Grabar atajo</translation>
    </message>
    <message id="keys.recording">
        <source>Type a Shortcut…</source>
        <translation>Pulsa un atajo…</translation>
    </message>
    <message id="keys.taken.holder">
        <source>%1, used by %2</source>
        <translation>%1, usado por %2</translation>
    </message>
    <message id="keys.taken.notice">
        <source>Orvane: another program, often the window manager, already uses these shortcuts, so they do nothing in Orvane:%1
Change or remove them in the window manager’s keyboard settings, or record other shortcuts in Orvane’s settings.</source>
        <translation>Orvane: otro programa, a menudo el gestor de ventanas, ya usa estos atajos, así que no hacen nada en Orvane:%1
Cámbialos o quítalos en los atajos de teclado del gestor de ventanas, o graba otros atajos en los ajustes de Orvane.</translation>
    </message>
    <message id="keys.title">
        <source>Shortcuts</source>
        <translation>Atajos</translation>
    </message>
    <message id="kind.center">
        <source>Center</source>
        <translation>Centrar</translation>
    </message>
    <message id="kind.moveToDisplay">
        <source>Move to Display</source>
        <translation>Cambiar de pantalla</translation>
    </message>
    <message id="kind.place">
        <source>Place</source>
        <translation>Colocar</translation>
    </message>
    <message id="layout.copy">
        <source>%1 Copy</source>
        <translation>Copia de %1</translation>
    </message>
    <message id="layout.delete">
        <source>Delete Layout</source>
        <translation>Eliminar disposición</translation>
    </message>
    <message id="layout.delete.cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="layout.delete.confirm">
        <source>Delete “%1”?</source>
        <translation>¿Eliminar «%1»?</translation>
    </message>
    <message id="layout.duplicate">
        <source>Duplicate</source>
        <translation>Duplicar</translation>
    </message>
    <message id="layout.initial.full">
        <source>Full Screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message id="layout.initial.left">
        <source>Left Half</source>
        <translation>Mitad izquierda</translation>
    </message>
    <message id="layout.initial.right">
        <source>Right Half</source>
        <translation>Mitad derecha</translation>
    </message>
    <message id="layout.moveDown">
        <source>Move Down</source>
        <translation>Bajar</translation>
    </message>
    <message id="layout.moveUp">
        <source>Move Up</source>
        <translation>Subir</translation>
    </message>
    <message id="layout.name">
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message id="layout.new">
        <source>New Layout</source>
        <translation>Nueva disposición</translation>
    </message>
    <message id="layout.title">
        <source>Layout</source>
        <translation>Disposición</translation>
    </message>
    <message id="layouts.empty">
        <source>No layouts yet. Add one in Settings.</source>
        <translation>Todavía no hay disposiciones. Añade una en los ajustes.</translation>
    </message>
    <message id="menu.about">
        <source>About Orvane</source>
        <translation>Acerca de Orvane</translation>
    </message>
    <message id="menu.close">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="menu.copy">
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message id="menu.cut">
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message id="menu.edit">
        <source>Edit</source>
        <translation>Edición</translation>
    </message>
    <message id="menu.front">
        <source>Bring All to Front</source>
        <translation>Traer todo al frente</translation>
    </message>
    <message id="menu.hide">
        <source>Hide Orvane</source>
        <translation>Ocultar Orvane</translation>
    </message>
    <message id="menu.hideOthers">
        <source>Hide Others</source>
        <translation>Ocultar las demás</translation>
    </message>
    <message id="menu.minimize">
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message id="menu.paste">
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message id="menu.quit">
        <source>Quit Orvane</source>
        <translation>Salir de Orvane</translation>
    </message>
    <message id="menu.quit.short">
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message id="menu.redo">
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message id="menu.selectAll">
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message id="menu.showAll">
        <source>Show All</source>
        <translation>Mostrar todas</translation>
    </message>
    <message id="menu.undo">
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message id="menu.window">
        <source>Window</source>
        <translation>Ventana</translation>
    </message>
    <message id="menu.zoom">
        <source>Zoom</source>
        <translation>Ampliar</translation>
    </message>
    <message id="name.almostFull">
        <source>Almost Full</source>
        <translation>Casi completa</translation>
    </message>
    <message id="name.center">
        <source>Center</source>
        <translation>Centrada</translation>
    </message>
    <message id="name.full">
        <source>Full</source>
        <translation>Completa</translation>
    </message>
    <message id="name.half.bottom">
        <source>Bottom Half</source>
        <translation>Mitad inferior</translation>
    </message>
    <message id="name.half.left">
        <source>Left Half</source>
        <translation>Mitad izquierda</translation>
    </message>
    <message id="name.half.right">
        <source>Right Half</source>
        <translation>Mitad derecha</translation>
    </message>
    <message id="name.half.top">
        <source>Top Half</source>
        <translation>Mitad superior</translation>
    </message>
    <message id="name.next">
        <source>Next Display</source>
        <translation>Pantalla siguiente</translation>
    </message>
    <message id="name.previous">
        <source>Previous Display</source>
        <translation>Pantalla anterior</translation>
    </message>
    <message id="name.quarter.bottomLeft">
        <source>Bottom Left</source>
        <translation>Abajo a la izquierda</translation>
    </message>
    <message id="name.quarter.bottomRight">
        <source>Bottom Right</source>
        <translation>Abajo a la derecha</translation>
    </message>
    <message id="name.quarter.topLeft">
        <source>Top Left</source>
        <translation>Arriba a la izquierda</translation>
    </message>
    <message id="name.quarter.topRight">
        <source>Top Right</source>
        <translation>Arriba a la derecha</translation>
    </message>
    <message id="name.third.center">
        <source>Center Third</source>
        <translation>Tercio central</translation>
    </message>
    <message id="name.third.left">
        <source>Left Third</source>
        <translation>Tercio izquierdo</translation>
    </message>
    <message id="name.third.right">
        <source>Right Third</source>
        <translation>Tercio derecho</translation>
    </message>
    <message id="name.twoThirds.left">
        <source>Left Two Thirds</source>
        <translation>Dos tercios a la izquierda</translation>
    </message>
    <message id="name.twoThirds.right">
        <source>Right Two Thirds</source>
        <translation>Dos tercios a la derecha</translation>
    </message>
    <message id="nav.about">
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message id="nav.application">
        <source>Application</source>
        <translation>Aplicación</translation>
    </message>
    <message id="nav.general">
        <source>General</source>
        <translation>Ajustes generales</translation>
    </message>
    <message id="nav.layouts">
        <source>Layouts</source>
        <translation>Disposiciones</translation>
    </message>
    <message id="nav.settings">
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message id="nav.settings.menu">
        <source>Settings…</source>
        <translation>Ajustes…</translation>
    </message>
    <message id="new.center">
        <source>Center</source>
        <translation>Centrar</translation>
    </message>
    <message id="new.halves">
        <source>Halves</source>
        <translation>Mitades</translation>
    </message>
    <message id="new.large">
        <source>Large</source>
        <translation>Grandes</translation>
    </message>
    <message id="new.next">
        <source>Move to Next Display</source>
        <translation>Mover a la pantalla siguiente</translation>
    </message>
    <message id="new.place">
        <source>Custom Placement</source>
        <translation>Posición personalizada</translation>
    </message>
    <message id="new.previous">
        <source>Move to Previous Display</source>
        <translation>Mover a la pantalla anterior</translation>
    </message>
    <message id="new.quarters">
        <source>Quarters</source>
        <translation>Cuartos</translation>
    </message>
    <message id="new.thirds">
        <source>Thirds</source>
        <translation>Tercios</translation>
    </message>
    <message id="outcome.adjusted">
        <source>%1: done, the window settled at %2.</source>
        <translation>%1: hecho; la ventana se quedó en %2.</translation>
    </message>
    <message id="outcome.adjustedFloating">
        <source>%1: done, the window was made floating and settled at %2.</source>
        <translation>%1: hecho; la ventana pasó a flotante y se quedó en %2.</translation>
    </message>
    <message id="outcome.invalidMeasure">
        <source>The layout's measures don't give a usable window size.</source>
        <translation>Las medidas de la disposición no dan un tamaño de ventana válido.</translation>
    </message>
    <message id="outcome.moverFailed">
        <source>The “Orvane v1” shortcut failed (code %1).</source>
        <translation>El atajo «Orvane v1» ha fallado (código %1).</translation>
    </message>
    <message id="outcome.noDisplay">
        <source>No display is available.</source>
        <translation>No hay ninguna pantalla disponible.</translation>
    </message>
    <message id="outcome.noOtherDisplay">
        <source>There is no other display to move to.</source>
        <translation>No hay otra pantalla a la que mover la ventana.</translation>
    </message>
    <message id="outcome.nothingToUndo">
        <source>Nothing to undo.</source>
        <translation>No hay nada que deshacer.</translation>
    </message>
    <message id="outcome.other">
        <source>The window could not be moved: %1</source>
        <translation>No se pudo mover la ventana: %1</translation>
    </message>
    <message id="outcome.placed">
        <source>%1: done.</source>
        <translation>%1: hecho.</translation>
    </message>
    <message id="outcome.placedFloating">
        <source>%1: done, the window was made floating.</source>
        <translation>%1: hecho; la ventana pasó a flotante.</translation>
    </message>
    <message id="outcome.spacingDoesNotFit">
        <source>The spacing leaves no room for the window.</source>
        <translation>El espaciado no deja sitio para la ventana.</translation>
    </message>
    <message id="outcome.timedOut">
        <source>The “Orvane v1” shortcut took too long to answer.</source>
        <translation>El atajo «Orvane v1» ha tardado demasiado en responder.</translation>
    </message>
    <message id="outcome.unchanged">
        <source>The window did not move.</source>
        <translation>La ventana no se ha movido.</translation>
    </message>
    <message id="outcome.unexpectedResponse">
        <source>The “Orvane v1” shortcut gave an answer Orvane doesn't understand.</source>
        <translation>El atajo «Orvane v1» ha dado una respuesta que Orvane no entiende.</translation>
    </message>
    <message id="outcome.windowClosed">
        <source>The window was closed.</source>
        <translation>La ventana se ha cerrado.</translation>
    </message>
    <message id="outcome.windowNotFound">
        <source>The “Orvane v1” shortcut couldn't find the window.</source>
        <translation>El atajo «Orvane v1» no ha encontrado la ventana.</translation>
    </message>
    <message id="panel.detail">
        <source>Panel shortcut</source>
        <translation>Atajo del panel</translation>
    </message>
    <message id="panel.title">
        <source>Open Panel</source>
        <translation>Abrir el panel</translation>
    </message>
    <message id="placement.capture">
        <source>Use Front Window</source>
        <translation>Usar la ventana activa</translation>
    </message>
    <message id="placement.detail">
        <source>Positions are measured from the top-left corner of the display's usable area.</source>
        <translation>Las posiciones se miden desde la esquina superior izquierda del área útil de la pantalla.</translation>
    </message>
    <message id="placement.height">
        <source>Height</source>
        <translation>Alto</translation>
    </message>
    <message id="placement.unit">
        <source>Unit of %1</source>
        <translation>Unidad de %1</translation>
    </message>
    <message id="placement.width">
        <source>Width</source>
        <translation>Ancho</translation>
    </message>
    <message id="placement.x">
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message id="placement.y">
        <source>Top</source>
        <translation>Arriba</translation>
    </message>
    <message id="preview.draw">
        <source>Drag across the grid to draw a placement.</source>
        <translation>Arrastra sobre la cuadrícula para dibujar una posición.</translation>
    </message>
    <message id="preview.size">
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message id="preview.title">
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message id="repeat.detail">
        <source>Pressing a layout's shortcut again on the same window steps it through a half, two thirds and a third of the screen.</source>
        <translation>Al pulsar otra vez el atajo de una disposición en la misma ventana, esta pasa por la mitad, dos tercios y un tercio de la pantalla.</translation>
    </message>
    <message id="repeat.title">
        <source>Repeat to resize</source>
        <translation>Repetir para cambiar el tamaño</translation>
    </message>
    <message id="segmented.selected">
        <source>Selected: %1</source>
        <translation>Seleccionado: %1</translation>
    </message>
    <message id="session.wayland">
        <source>Orvane: this is a Wayland session. Orvane can place only the windows of X11 applications here (those that run through Xwayland); the windows of Wayland applications stay where they are.</source>
        <translation>Orvane: esta es una sesión Wayland. Aquí Orvane solo puede colocar las ventanas de las aplicaciones X11 (las que funcionan con Xwayland); las ventanas de las aplicaciones Wayland se quedan donde están.</translation>
    </message>
    <message id="settings.appearance">
        <source>Appearance</source>
        <translation>Apariencia</translation>
    </message>
    <message id="settings.appearance.dark">
        <source>Dark</source>
        <translation>Oscura</translation>
    </message>
    <message id="settings.appearance.light">
        <source>Light</source>
        <translation>Clara</translation>
    </message>
    <message id="settings.appearance.system">
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message id="settings.language">
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message id="settings.language.system">
        <source>System Language</source>
        <translation>Idioma del sistema</translation>
    </message>
    <message id="settings.login">
        <source>Open at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message id="settings.login.failed">
        <source>Opening at login could not be changed: %1</source>
        <translation>No se pudo cambiar la apertura al iniciar sesión: %1</translation>
    </message>
    <message id="settings.login.notInstalled">
        <source>%1 is not an installed Orvane, so it cannot open at login.</source>
        <translation>%1 no es un Orvane instalado, así que no puede abrirse al iniciar sesión.</translation>
    </message>
    <message id="shortcut.awaitingLogin">
        <source>Ready at the next login</source>
        <translation>Listo al volver a iniciar sesión</translation>
    </message>
    <message id="shortcut.awaitingLogin.detail">
        <source>GNOME loads Orvane’s extension only when you log in: log out and log in again, and Orvane can then move windows.</source>
        <translation>GNOME solo carga la extensión de Orvane al iniciar sesión: cierra la sesión y vuelve a iniciarla, y Orvane podrá mover ventanas.</translation>
    </message>
    <message id="shortcut.awaitingLogin.short">
        <source>Log out and log in again: GNOME loads Orvane’s extension only at login.</source>
        <translation>Cierra la sesión y vuelve a iniciarla: GNOME solo carga la extensión de Orvane al iniciar sesión.</translation>
    </message>
    <message id="shortcut.check.failed">
        <source>The “Orvane v1” shortcut could not be checked: %1</source>
        <translation>No se pudo comprobar el atajo «Orvane v1»: %1</translation>
    </message>
    <message id="shortcut.checking">
        <source>Checking…</source>
        <translation>Comprobando…</translation>
    </message>
    <message id="shortcut.detail">
        <source>Orvane moves windows through its “Orvane v1” shortcut, which runs beside it.</source>
        <translation>Orvane mueve las ventanas mediante su atajo «Orvane v1», que se ejecuta junto a la aplicación.</translation>
    </message>
    <message id="shortcut.install">
        <source>Install Shortcut</source>
        <translation>Instalar atajo</translation>
    </message>
    <message id="shortcut.install.detail">
        <source>Install the “Orvane v1” shortcut so that Orvane can move windows.</source>
        <translation>Instala el atajo «Orvane v1» para que Orvane pueda mover ventanas.</translation>
    </message>
    <message id="shortcut.install.failed">
        <source>The shortcut could not be installed: %1</source>
        <translation>No se pudo instalar el atajo: %1</translation>
    </message>
    <message id="shortcut.missing">
        <source>The “Orvane v1” shortcut is not installed.</source>
        <translation>El atajo «Orvane v1» no está instalado.</translation>
    </message>
    <message id="shortcut.notInstalled">
        <source>Not installed</source>
        <translation>No instalado</translation>
    </message>
    <message id="shortcut.ready">
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message id="shortcut.status">
        <source>“Orvane v1” shortcut</source>
        <translation>Atajo «Orvane v1»</translation>
    </message>
    <message id="shortcut.title">
        <source>Window Mover</source>
        <translation>Movimiento de ventanas</translation>
    </message>
    <message id="shortcut.unavailable">
        <source>Shortcuts tool unavailable</source>
        <translation>Herramienta de atajos no disponible</translation>
    </message>
    <message id="shortcut.unavailable.detail">
        <source>The shortcuts tool that runs the “Orvane v1” shortcut could not be started. Check that Orvane is installed completely.</source>
        <translation>No se pudo iniciar la herramienta de atajos que ejecuta el atajo «Orvane v1». Comprueba que Orvane esté instalado por completo.</translation>
    </message>
    <message id="shortcut.unknown">
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message id="spacing.detail">
        <source>The gap kept between windows placed side by side, and at the screen edges when that is on.</source>
        <translation>El hueco que se deja entre ventanas colocadas una al lado de otra y, si se activa, en los bordes de la pantalla.</translation>
    </message>
    <message id="spacing.edges">
        <source>Also at screen edges</source>
        <translation>También en los bordes de la pantalla</translation>
    </message>
    <message id="spacing.points">
        <source>Gap</source>
        <translation>Separación</translation>
    </message>
    <message id="spacing.title">
        <source>Spacing</source>
        <translation>Espaciado</translation>
    </message>
    <message id="transfer.allFiles">
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message id="transfer.export">
        <source>Export Layouts…</source>
        <translation>Exportar disposiciones…</translation>
    </message>
    <message id="transfer.export.failed">
        <source>The layouts could not be exported</source>
        <translation>No se pudieron exportar las disposiciones</translation>
    </message>
    <message id="transfer.filter">
        <source>Layout files (*.json)</source>
        <translation>Archivos de disposiciones (*.json)</translation>
    </message>
    <message id="transfer.import">
        <source>Import Layouts…</source>
        <translation>Importar disposiciones…</translation>
    </message>
    <message id="transfer.import.add">
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message id="transfer.import.detail">
        <source>Add puts them after your layouts; where two have the same shortcut, yours keeps it. Replace puts them and their settings in place of your layouts and settings.</source>
        <translation>Añadir las pone tras tus disposiciones; si dos tienen el mismo atajo, lo conserva la tuya. Sustituir pone ellas y sus ajustes en lugar de tus disposiciones y ajustes.</translation>
    </message>
    <message id="transfer.import.failed">
        <source>The layouts could not be imported</source>
        <translation>No se pudieron importar las disposiciones</translation>
    </message>
    <message id="transfer.import.question">
        <source>Add these layouts to yours?</source>
        <translation>¿Añadir estas disposiciones a las tuyas?</translation>
    </message>
    <message id="transfer.import.replace">
        <source>Replace</source>
        <translation>Sustituir</translation>
    </message>
    <message id="tray.missing">
        <source>Orvane: this desktop has no system tray yet. Orvane runs on its shortcuts:%1
Its icon and panel appear by themselves as soon as a system tray does (a desktop panel such as tint2 that has one); there is no need to start Orvane again.</source>
        <translation>Orvane: este escritorio aún no tiene bandeja del sistema. Orvane funciona con sus atajos:%1
Su icono y su panel aparecen solos en cuanto aparece una bandeja del sistema (un panel de escritorio que la tenga, como tint2); no hace falta volver a iniciar Orvane.</translation>
    </message>
    <message id="undo.detail">
        <source>Undo shortcut</source>
        <translation>Atajo para deshacer</translation>
    </message>
    <message id="undo.title">
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message id="unit.percent">
        <source>%</source>
        <translation>%</translation>
    </message>
    <message id="unit.points">
        <source>points</source>
        <translation>puntos</translation>
    </message>
    <message id="unit.size">
        <source>%1 × %2</source>
        <translation>%1 × %2</translation>
    </message>
    <message id="updates.automatic">
        <source>Check for updates automatically</source>
        <translation>Buscar actualizaciones automáticamente</translation>
    </message>
    <message id="updates.available">
        <source>Version %1 is available</source>
        <translation>La versión %1 está disponible</translation>
    </message>
    <message id="updates.cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="updates.check">
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message id="updates.checking">
        <source>Checking for updates…</source>
        <translation>Buscando actualizaciones…</translation>
    </message>
    <message id="updates.detail">
        <source>A check downloads the list of releases from Orvane's website; nothing about you or your windows is sent.</source>
        <translation>La comprobación descarga la lista de versiones del sitio web de Orvane; no se envía nada sobre ti ni sobre tus ventanas.</translation>
    </message>
    <message id="updates.download">
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message id="updates.downloadFailed">
        <source>The download failed.</source>
        <translation>La descarga ha fallado.</translation>
    </message>
    <message id="updates.downloaded">
        <source>Downloaded and opened.</source>
        <translation>Descargada y abierta.</translation>
    </message>
    <message id="updates.downloading">
        <source>Downloading…</source>
        <translation>Descargando…</translation>
    </message>
    <message id="updates.failed">
        <source>The check failed.</source>
        <translation>No se pudo comprobar.</translation>
    </message>
    <message id="updates.openFailed">
        <source>The update was saved in %1 but could not be opened: install it from there.</source>
        <translation>La actualización se ha guardado en %1, pero no se ha podido abrir: instálala desde allí.</translation>
    </message>
    <message id="updates.title">
        <source>Updates</source>
        <translation>Actualizaciones</translation>
    </message>
    <message id="updates.upToDate">
        <source>Orvane is up to date.</source>
        <translation>Orvane está actualizado.</translation>
    </message>
    <message id="updates.warning.confirm">
        <source>Check Now</source>
        <translation>Comprobar ahora</translation>
    </message>
    <message id="updates.warning.title">
        <source>Check for updates?</source>
        <translation>¿Buscar actualizaciones?</translation>
    </message>
    <message id="welcome.detail">
        <source>Two steps and you are ready to place windows from the keyboard.</source>
        <translation>Dos pasos y podrás colocar ventanas desde el teclado.</translation>
    </message>
    <message id="welcome.done">
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message id="welcome.step1">
        <source>1. Install the “Orvane v1” shortcut</source>
        <translation>1. Instala el atajo «Orvane v1»</translation>
    </message>
    <message id="welcome.step2">
        <source>2. Try your layouts</source>
        <translation>2. Prueba tus disposiciones</translation>
    </message>
    <message id="welcome.step2.detail">
        <source>Bring a window to the front and press one of these shortcuts.</source>
        <translation>Pon una ventana delante y pulsa uno de estos atajos.</translation>
    </message>
    <message id="welcome.title">
        <source>Welcome to Orvane</source>
        <translation>Te damos la bienvenida a Orvane</translation>
    </message>
    <message id="window.none">
        <source>No window to move: bring another application's window to the front.</source>
        <translation>No hay ninguna ventana que mover: pon delante una ventana de otra aplicación.</translation>
    </message>
</context>
</TS>
