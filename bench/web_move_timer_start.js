// Starts the move timer and keeps its lines for the benchmark to read.
'use strict';
window.timerLines = [];
Program_move_timer({ print: (line) => window.timerLines.push(line) });
