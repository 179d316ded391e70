<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name></name>
    <message id="about.description">
        <translation>Orvane coloca la ventana activa donde quieras: con un atajo, desde el panel o sobre una cuadrícula.</translation>
    </message>
    <message id="about.version">
        <translation>Versión</translation>
    </message>
    <message id="action.center.detail">
        <translation>Centra la ventana en el área útil de su pantalla y conserva su tamaño si cabe.</translation>
    </message>
    <message id="action.direction">
        <translation>Dirección</translation>
    </message>
    <message id="action.kind">
        <translation>Tipo de acción</translation>
    </message>
    <message id="action.moveToDisplay.detail">
        <translation>Mueve la ventana a la pantalla siguiente o anterior y conserva su posición y su tamaño relativos a la pantalla.</translation>
    </message>
    <message id="action.title">
        <translation>Acción</translation>
    </message>
    <message id="cli.error.channel">
        <translation>orvane: no se puede llegar al Orvane en marcha: %1</translation>
    </message>
    <message id="cli.error.claim">
        <translation>orvane: Orvane no puede asegurarse de ejecutarse una sola vez en esta sesión: %1</translation>
    </message>
    <message id="cli.error.extraArgument">
        <translation>orvane: «%1» sobra; pon entre comillas un nombre de varias palabras. Consulta orvane --help.</translation>
    </message>
    <message id="cli.error.missingName">
        <translation>orvane: run necesita el nombre o el id de una disposición. Consulta orvane --help.</translation>
    </message>
    <message id="cli.error.noAnswer">
        <translation>Orvane no respondió a tiempo.</translation>
    </message>
    <message id="cli.error.noDisplay">
        <translation>orvane: Orvane necesita una sesión gráfica: una pantalla X11 o un escritorio Wayland con Xwayland (DISPLAY no nombra ninguna que responda).</translation>
    </message>
    <message id="cli.error.otherUser">
        <translation>Orvane solo responde a su propio usuario.</translation>
    </message>
    <message id="cli.error.tooLarge">
        <translation>orvane: la petición es demasiado grande.</translation>
    </message>
    <message id="cli.error.unknownCommand">
        <translation>orvane: orden desconocida «%1». Consulta orvane --help.</translation>
    </message>
    <message id="cli.folderRefused">
        <translation>orvane: %1 no es una carpeta propia de este usuario, así que puede haberla creado otro; se usa %2 en su lugar.</translation>
    </message>
    <message id="cli.help">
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

Un nombre se busca primero tal cual y después sin distinguir mayúsculas.

Estado de salida: 0 hecho, o la ventana ya estaba en su sitio; 1 la ventana no se
colocó, o ninguna disposición tiene ese nombre; 2 Orvane no está en marcha, o la orden
no es correcta.</translation>
    </message>
    <message id="cli.keptCopy">
        <translation>orvane: no se han podido guardar tus cambios; se guardaron en %1</translation>
    </message>
    <message id="cli.lostCopy">
        <translation>orvane: no se han podido guardar tus cambios, ni junto al archivo de disposiciones: %1</translation>
    </message>
    <message id="cli.notRunning">
        <translation>orvane: Orvane no está en marcha. Inícialo con orvane.</translation>
    </message>
    <message id="cli.run.ambiguous">
        <translation>orvane: varias disposiciones se llaman «%1»; aplica una por su id:</translation>
    </message>
    <message id="cli.run.closest">
        <translation>Los nombres más parecidos:</translation>
    </message>
    <message id="cli.run.dropped">
        <translation>orvane: Orvane está ocupado con movimientos anteriores; este se ha descartado.</translation>
    </message>
    <message id="cli.run.listHint">
        <translation>orvane list muestra las disposiciones.</translation>
    </message>
    <message id="cli.run.unknown">
        <translation>orvane: ninguna disposición se llama «%1».</translation>
    </message>
    <message id="direction.next">
        <translation>Siguiente</translation>
    </message>
    <message id="direction.previous">
        <translation>Anterior</translation>
    </message>
    <message id="file.changedElsewhere">
        <translation>Otro programa ha cambiado el archivo de disposiciones.</translation>
    </message>
    <message id="file.newerVersion">
        <translation>El archivo de disposiciones se guardó con una versión más reciente de Orvane (formato %1). Actualiza Orvane para usarlo o empieza de nuevo con las disposiciones iniciales.</translation>
    </message>
    <message id="file.notSetAside">
        <translation>No se pudo apartar el archivo de disposiciones inutilizable: %1</translation>
    </message>
    <message id="file.problem.open">
        <translation>Ver detalles</translation>
    </message>
    <message id="file.problem.short">
        <translation>Hay un problema con el archivo de disposiciones.</translation>
    </message>
    <message id="file.recover">
        <translation>Usar estas disposiciones</translation>
    </message>
    <message id="file.recovery">
        <translation>Las disposiciones que no se pudieron guardar antes se guardaron en «%1».</translation>
    </message>
    <message id="file.retry">
        <translation>Reintentar</translation>
    </message>
    <message id="file.setAside">
        <translation>El archivo de disposiciones inutilizable se ha guardado como «%1».</translation>
    </message>
    <message id="file.show">
        <translation>Mostrar archivo</translation>
    </message>
    <message id="file.startOver">
        <translation>Empezar de nuevo</translation>
    </message>
    <message id="file.startOver.confirm">
        <translation>¿Empezar de nuevo con las disposiciones iniciales? El archivo actual se conserva con otro nombre.</translation>
    </message>
    <message id="file.title">
        <translation>Archivo de disposiciones</translation>
    </message>
    <message id="file.unapplied">
        <translation>Otro programa ha cambiado el archivo de disposiciones, que ya no tiene lo que cambiaste en: %1. Esos cambios no se han hecho.</translation>
    </message>
    <message id="file.unreadable">
        <translation>No se puede leer el archivo de disposiciones. Vuelve a intentarlo o empieza de nuevo con las disposiciones iniciales.</translation>
    </message>
    <message id="file.unsaved">
        <translation>No se han podido guardar los cambios: %1</translation>
    </message>
    <message id="file.unsaved.short">
        <translation>Tus cambios aún no se han guardado.</translation>
    </message>
    <message id="grid.columns">
        <translation>Columnas</translation>
    </message>
    <message id="grid.detail">
        <translation>La cuadrícula cubre todas las pantallas. Arrastra sobre las celdas o usa las flechas y pulsa Intro para colocar la ventana activa.</translation>
    </message>
    <message id="grid.hint">
        <translation>Flechas: mover · Mayús+flechas: cambiar tamaño · Intro: colocar · Esc: cerrar</translation>
    </message>
    <message id="grid.rows">
        <translation>Filas</translation>
    </message>
    <message id="grid.selection">
        <translation>Columnas %1 de %2, filas %3 de %4</translation>
    </message>
    <message id="grid.span">
        <translation>%1 a %2</translation>
    </message>
    <message id="grid.title">
        <translation>Cuadrícula</translation>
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
        <translation>Mayús</translation>
    </message>
    <message id="key.space">
        <translation>Espacio</translation>
    </message>
    <message id="keys.clear">
        <translation>Borrar atajo</translation>
    </message>
    <message id="keys.conflict.failed">
        <translation>No se pudo registrar este atajo (error %1).</translation>
    </message>
    <message id="keys.conflict.inUse">
        <translation>Otro programa, a menudo el gestor de ventanas, ya usa %1. Cámbialo o quítalo en los atajos de teclado del gestor de ventanas, o graba aquí otro atajo.</translation>
    </message>
    <message id="keys.conflict.layout">
        <translation>«%1» ya usa este atajo.</translation>
    </message>
    <message id="keys.label">
        <translation>Atajo</translation>
    </message>
    <message id="keys.none">
        <translation>Grabar atajo</translation>
    </message>
    <message id="keys.recording">
        <translation>Pulsa un atajo…</translation>
    </message>
    <message id="keys.taken.notice">
        <translation>Orvane: otro programa, a menudo el gestor de ventanas, ya usa estos atajos, así que no hacen nada en Orvane:%1
Cámbialos o quítalos en los atajos de teclado del gestor de ventanas, o graba otros atajos en los ajustes de Orvane.</translation>
    </message>
    <message id="kind.center">
        <translation>Centrar</translation>
    </message>
    <message id="kind.moveToDisplay">
        <translation>Cambiar de pantalla</translation>
    </message>
    <message id="kind.place">
        <translation>Colocar</translation>
    </message>
    <message id="layout.copy">
        <translation>Copia de %1</translation>
    </message>
    <message id="layout.delete">
        <translation>Eliminar disposición</translation>
    </message>
    <message id="layout.delete.cancel">
        <translation>Cancelar</translation>
    </message>
    <message id="layout.delete.confirm">
        <translation>¿Eliminar «%1»?</translation>
    </message>
    <message id="layout.duplicate">
        <translation>Duplicar</translation>
    </message>
    <message id="layout.initial.full">
        <translation>Pantalla completa</translation>
    </message>
    <message id="layout.initial.left">
        <translation>Mitad izquierda</translation>
    </message>
    <message id="layout.initial.right">
        <translation>Mitad derecha</translation>
    </message>
    <message id="layout.moveDown">
        <translation>Bajar</translation>
    </message>
    <message id="layout.moveUp">
        <translation>Subir</translation>
    </message>
    <message id="layout.name">
        <translation>Nombre</translation>
    </message>
    <message id="layout.new">
        <translation>Nueva disposición</translation>
    </message>
    <message id="layout.title">
        <translation>Disposición</translation>
    </message>
    <message id="layouts.empty">
        <translation>Todavía no hay disposiciones. Añade una en los ajustes.</translation>
    </message>
    <message id="menu.about">
        <translation>Acerca de Orvane</translation>
    </message>
    <message id="menu.close">
        <translation>Cerrar</translation>
    </message>
    <message id="menu.copy">
        <translation>Copiar</translation>
    </message>
    <message id="menu.cut">
        <translation>Cortar</translation>
    </message>
    <message id="menu.edit">
        <translation>Edición</translation>
    </message>
    <message id="menu.front">
        <translation>Traer todo al frente</translation>
    </message>
    <message id="menu.hide">
        <translation>Ocultar Orvane</translation>
    </message>
    <message id="menu.hideOthers">
        <translation>Ocultar las demás</translation>
    </message>
    <message id="menu.minimize">
        <translation>Minimizar</translation>
    </message>
    <message id="menu.paste">
        <translation>Pegar</translation>
    </message>
    <message id="menu.quit">
        <translation>Salir de Orvane</translation>
    </message>
    <message id="menu.quit.short">
        <translation>Salir</translation>
    </message>
    <message id="menu.redo">
        <translation>Rehacer</translation>
    </message>
    <message id="menu.selectAll">
        <translation>Seleccionar todo</translation>
    </message>
    <message id="menu.showAll">
        <translation>Mostrar todas</translation>
    </message>
    <message id="menu.undo">
        <translation>Deshacer</translation>
    </message>
    <message id="menu.window">
        <translation>Ventana</translation>
    </message>
    <message id="menu.zoom">
        <translation>Ampliar</translation>
    </message>
    <message id="name.almostFull">
        <translation>Casi completa</translation>
    </message>
    <message id="name.center">
        <translation>Centrada</translation>
    </message>
    <message id="name.full">
        <translation>Completa</translation>
    </message>
    <message id="name.half.bottom">
        <translation>Mitad inferior</translation>
    </message>
    <message id="name.half.left">
        <translation>Mitad izquierda</translation>
    </message>
    <message id="name.half.right">
        <translation>Mitad derecha</translation>
    </message>
    <message id="name.half.top">
        <translation>Mitad superior</translation>
    </message>
    <message id="name.next">
        <translation>Pantalla siguiente</translation>
    </message>
    <message id="name.previous">
        <translation>Pantalla anterior</translation>
    </message>
    <message id="name.quarter.bottomLeft">
        <translation>Abajo a la izquierda</translation>
    </message>
    <message id="name.quarter.bottomRight">
        <translation>Abajo a la derecha</translation>
    </message>
    <message id="name.quarter.topLeft">
        <translation>Arriba a la izquierda</translation>
    </message>
    <message id="name.quarter.topRight">
        <translation>Arriba a la derecha</translation>
    </message>
    <message id="name.third.center">
        <translation>Tercio central</translation>
    </message>
    <message id="name.third.left">
        <translation>Tercio izquierdo</translation>
    </message>
    <message id="name.third.right">
        <translation>Tercio derecho</translation>
    </message>
    <message id="name.twoThirds.left">
        <translation>Dos tercios a la izquierda</translation>
    </message>
    <message id="name.twoThirds.right">
        <translation>Dos tercios a la derecha</translation>
    </message>
    <message id="nav.about">
        <translation>Acerca de</translation>
    </message>
    <message id="nav.application">
        <translation>Aplicación</translation>
    </message>
    <message id="nav.general">
        <translation>Ajustes generales</translation>
    </message>
    <message id="nav.layouts">
        <translation>Disposiciones</translation>
    </message>
    <message id="nav.settings">
        <translation>Ajustes</translation>
    </message>
    <message id="nav.settings.menu">
        <translation>Ajustes…</translation>
    </message>
    <message id="new.center">
        <translation>Centrar</translation>
    </message>
    <message id="new.halves">
        <translation>Mitades</translation>
    </message>
    <message id="new.large">
        <translation>Grandes</translation>
    </message>
    <message id="new.next">
        <translation>Mover a la pantalla siguiente</translation>
    </message>
    <message id="new.place">
        <translation>Posición personalizada</translation>
    </message>
    <message id="new.previous">
        <translation>Mover a la pantalla anterior</translation>
    </message>
    <message id="new.quarters">
        <translation>Cuartos</translation>
    </message>
    <message id="new.thirds">
        <translation>Tercios</translation>
    </message>
    <message id="outcome.adjusted">
        <translation>%1: hecho; la ventana se quedó en %2.</translation>
    </message>
    <message id="outcome.invalidMeasure">
        <translation>Las medidas de la disposición no dan un tamaño de ventana válido.</translation>
    </message>
    <message id="outcome.moverFailed">
        <translation>El atajo «Orvane v1» ha fallado (código %1).</translation>
    </message>
    <message id="outcome.noDisplay">
        <translation>No hay ninguna pantalla disponible.</translation>
    </message>
    <message id="outcome.noOtherDisplay">
        <translation>No hay otra pantalla a la que mover la ventana.</translation>
    </message>
    <message id="outcome.nothingToUndo">
        <translation>No hay nada que deshacer.</translation>
    </message>
    <message id="outcome.other">
        <translation>No se pudo mover la ventana: %1</translation>
    </message>
    <message id="outcome.placed">
        <translation>%1: hecho.</translation>
    </message>
    <message id="outcome.spacingDoesNotFit">
        <translation>El espaciado no deja sitio para la ventana.</translation>
    </message>
    <message id="outcome.timedOut">
        <translation>El atajo «Orvane v1» ha tardado demasiado en responder.</translation>
    </message>
    <message id="outcome.unchanged">
        <translation>La ventana no se ha movido.</translation>
    </message>
    <message id="outcome.unexpectedResponse">
        <translation>El atajo «Orvane v1» ha dado una respuesta que Orvane no entiende.</translation>
    </message>
    <message id="outcome.windowClosed">
        <translation>La ventana se ha cerrado.</translation>
    </message>
    <message id="outcome.windowNotFound">
        <translation>El atajo «Orvane v1» no ha encontrado la ventana.</translation>
    </message>
    <message id="placement.capture">
        <translation>Usar la ventana activa</translation>
    </message>
    <message id="placement.detail">
        <translation>Las posiciones se miden desde la esquina superior izquierda del área útil de la pantalla.</translation>
    </message>
    <message id="placement.height">
        <translation>Alto</translation>
    </message>
    <message id="placement.unit">
        <translation>Unidad de %1</translation>
    </message>
    <message id="placement.width">
        <translation>Ancho</translation>
    </message>
    <message id="placement.x">
        <translation>Izquierda</translation>
    </message>
    <message id="placement.y">
        <translation>Arriba</translation>
    </message>
    <message id="preview.draw">
        <translation>Arrastra sobre la cuadrícula para dibujar una posición.</translation>
    </message>
    <message id="preview.size">
        <translation>%1 de %2</translation>
    </message>
    <message id="preview.title">
        <translation>Vista previa</translation>
    </message>
    <message id="repeat.detail">
        <translation>Al pulsar otra vez el atajo de una disposición en la misma ventana, esta pasa por la mitad, dos tercios y un tercio de la pantalla.</translation>
    </message>
    <message id="repeat.title">
        <translation>Repetir para cambiar el tamaño</translation>
    </message>
    <message id="segmented.selected">
        <translation>Seleccionado: %1</translation>
    </message>
    <message id="session.wayland">
        <translation>Orvane: esta es una sesión Wayland. Aquí Orvane solo puede colocar las ventanas de las aplicaciones X11 (las que funcionan con Xwayland); las ventanas de las aplicaciones Wayland se quedan donde están.</translation>
    </message>
    <message id="settings.appearance">
        <translation>Apariencia</translation>
    </message>
    <message id="settings.appearance.dark">
        <translation>Oscura</translation>
    </message>
    <message id="settings.appearance.light">
        <translation>Clara</translation>
    </message>
    <message id="settings.appearance.system">
        <translation>Sistema</translation>
    </message>
    <message id="settings.language">
        <translation>Idioma</translation>
    </message>
    <message id="settings.language.system">
        <translation>Idioma del sistema</translation>
    </message>
    <message id="settings.login">
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message id="settings.login.failed">
        <translation>No se pudo cambiar la apertura al iniciar sesión: %1</translation>
    </message>
    <message id="settings.login.notInstalled">
        <translation>%1 no es un Orvane instalado, así que no puede abrirse al iniciar sesión.</translation>
    </message>
    <message id="shortcut.check.failed">
        <translation>No se pudo comprobar el atajo «Orvane v1»: %1</translation>
    </message>
    <message id="shortcut.checking">
        <translation>Comprobando…</translation>
    </message>
    <message id="shortcut.detail">
        <translation>Orvane mueve las ventanas mediante su atajo «Orvane v1», que se ejecuta junto a la aplicación.</translation>
    </message>
    <message id="shortcut.install">
        <translation>Instalar atajo</translation>
    </message>
    <message id="shortcut.install.detail">
        <translation>Instala el atajo «Orvane v1» para que Orvane pueda mover ventanas.</translation>
    </message>
    <message id="shortcut.install.failed">
        <translation>No se pudo instalar el atajo: %1</translation>
    </message>
    <message id="shortcut.missing">
        <translation>El atajo «Orvane v1» no está instalado.</translation>
    </message>
    <message id="shortcut.notInstalled">
        <translation>No instalado</translation>
    </message>
    <message id="shortcut.ready">
        <translation>Listo</translation>
    </message>
    <message id="shortcut.status">
        <translation>Atajo «Orvane v1»</translation>
    </message>
    <message id="shortcut.title">
        <translation>Movimiento de ventanas</translation>
    </message>
    <message id="shortcut.unavailable">
        <translation>Herramienta de atajos no disponible</translation>
    </message>
    <message id="shortcut.unavailable.detail">
        <translation>No se pudo iniciar la herramienta de atajos que ejecuta el atajo «Orvane v1». Comprueba que Orvane esté instalado por completo.</translation>
    </message>
    <message id="shortcut.unknown">
        <translation>Desconocido</translation>
    </message>
    <message id="spacing.detail">
        <translation>El hueco que se deja entre ventanas colocadas una al lado de otra y, si se activa, en los bordes de la pantalla.</translation>
    </message>
    <message id="spacing.edges">
        <translation>También en los bordes de la pantalla</translation>
    </message>
    <message id="spacing.points">
        <translation>Separación</translation>
    </message>
    <message id="spacing.title">
        <translation>Espaciado</translation>
    </message>
    <message id="undo.detail">
        <translation>Atajo para deshacer</translation>
    </message>
    <message id="tray.missing">
        <translation>Orvane: este escritorio aún no tiene bandeja del sistema. Orvane funciona con sus atajos:%1
Su icono y su panel aparecen solos en cuanto aparece una bandeja del sistema (un panel de escritorio que la tenga, como tint2); no hace falta volver a iniciar Orvane.</translation>
    </message>
    <message id="undo.title">
        <translation>Deshacer</translation>
    </message>
    <message id="unit.percent">
        <translation>%</translation>
    </message>
    <message id="unit.points">
        <translation>puntos</translation>
    </message>
    <message id="unit.size">
        <translation>%1 × %2</translation>
    </message>
    <message id="updates.automatic">
        <translation>Buscar actualizaciones automáticamente</translation>
    </message>
    <message id="updates.available">
        <translation>La versión %1 está disponible</translation>
    </message>
    <message id="updates.cancel">
        <translation>Cancelar</translation>
    </message>
    <message id="updates.check">
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message id="updates.checking">
        <translation>Buscando actualizaciones…</translation>
    </message>
    <message id="updates.detail">
        <translation>La comprobación descarga la lista de versiones del sitio web de Orvane; no se envía nada sobre ti ni sobre tus ventanas.</translation>
    </message>
    <message id="updates.download">
        <translation>Descargar</translation>
    </message>
    <message id="updates.downloadFailed">
        <translation>La descarga ha fallado.</translation>
    </message>
    <message id="updates.openFailed">
        <translation>La actualización se ha guardado en %1, pero no se ha podido abrir: instálala desde allí.</translation>
    </message>
    <message id="updates.downloaded">
        <translation>Descargada y abierta.</translation>
    </message>
    <message id="updates.downloading">
        <translation>Descargando…</translation>
    </message>
    <message id="updates.failed">
        <translation>No se pudo comprobar.</translation>
    </message>
    <message id="updates.title">
        <translation>Actualizaciones</translation>
    </message>
    <message id="updates.upToDate">
        <translation>Orvane está actualizado.</translation>
    </message>
    <message id="updates.warning.confirm">
        <translation>Comprobar ahora</translation>
    </message>
    <message id="updates.warning.title">
        <translation>¿Buscar actualizaciones?</translation>
    </message>
    <message id="welcome.detail">
        <translation>Dos pasos y podrás colocar ventanas desde el teclado.</translation>
    </message>
    <message id="welcome.done">
        <translation>Hecho</translation>
    </message>
    <message id="welcome.step1">
        <translation>1. Instala el atajo «Orvane v1»</translation>
    </message>
    <message id="welcome.step2">
        <translation>2. Prueba tus disposiciones</translation>
    </message>
    <message id="welcome.step2.detail">
        <translation>Pon una ventana delante y pulsa uno de estos atajos.</translation>
    </message>
    <message id="welcome.title">
        <translation>Te damos la bienvenida a Orvane</translation>
    </message>
    <message id="window.none">
        <translation>No hay ninguna ventana que mover: pon delante una ventana de otra aplicación.</translation>
    </message>
</context>
</TS>
