// Identifiers shared by the resource script and the program.
#pragma once

#define IDI_PELORIN 1
// The licences of the embedded faces, as plain text (RCDATA).
#define IDR_LICENCE_ARPHIC 101
#define IDR_LICENCE_LIBERATION 102
