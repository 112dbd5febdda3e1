// The time-series plotter's main program, shared by both editions.
#pragma once

void PLTMAN();
