#pragma once

// Connects the program's layers where a lower one reaches a higher one through a replaceable
// function: every such installation of the program is made here, once, before anything runs.
// The program's style is set here too.
void conectaPrograma();
