# fish completion for orvane: its commands, after `run` the names of the running Orvane's layouts
# (the first field of each line of `orvane list`), which fish quotes as it needs, and after
# `export` and `import` a file.
complete -c orvane -f
complete -c orvane -n __fish_use_subcommand -a run -d 'Run a layout on the active window'
complete -c orvane -n __fish_use_subcommand -a undo -d 'Put the active window back'
complete -c orvane -n __fish_use_subcommand -a grid -d 'Show the grid'
complete -c orvane -n __fish_use_subcommand -a settings -d 'Show the settings'
complete -c orvane -n __fish_use_subcommand -a list -d 'Print the layouts'
complete -c orvane -n __fish_use_subcommand -a quit -d 'Quit Orvane'
complete -c orvane -n __fish_use_subcommand -a export -d 'Write the layouts to a file'
complete -c orvane -n __fish_use_subcommand -a import -d 'Add the layouts of a file, or replace them'
complete -c orvane -n '__fish_seen_subcommand_from export import' -F
complete -c orvane -n '__fish_seen_subcommand_from import' -l replace -d 'Replace the layouts'
complete -c orvane -n __fish_use_subcommand -l help -s h -d 'Print the usage'
complete -c orvane -n __fish_use_subcommand -l version -s V -d 'Print the version and build'
complete -c orvane -n '__fish_seen_subcommand_from run; and test (count (commandline -opc)) -eq 2' \
    -a '(orvane list 2>/dev/null | string split -f1 \t)'
