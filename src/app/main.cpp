/*
 * Hands the process to BrevantApp and returns its result as the exit code.
 */
#include "app/BrevantApp.h"

int main(int argc, char *argv[])
{
    return BrevantApp::main(argc, argv);
}
