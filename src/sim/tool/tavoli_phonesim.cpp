// tavoli-phonesim: the simulated phone on a pseudo-terminal.
#include "sim/phone_sim_main.h"

int main(int argc, char** argv) { return phonesim::RunPhoneSimMain(argc, argv); }
