#pragma once

#include <QString>

#include <atomic>

namespace orv {
class KernelGUI;
}

namespace orvFinder {

// Held while the user holds the key; set and cleared by the application's key listeners.
extern std::atomic<bool> shift_pressed;
extern std::atomic<bool> control_pressed;

// Build information of the program.
QString build_date();
QString build_time();
QString version();

// The environment the program and the programs it starts see: version, build date and time, OS.
void set_env_variables();

// Called by the GUI start-up once the configuration file has been read: the program's own
// translation table and web search list, the language stored in the configuration.
bool lang_setup(orv::KernelGUI &kernel);

// main() of the program: the GUI start-up that runs the program the command line names, "app"
// unless ORVTESTING is set.
int run_program(int argc, char **argv, char **envp);

} // namespace orvFinder
