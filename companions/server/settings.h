// Requests for what belongs to no object: service values, meta data, LLDP values and plain keys.
#pragma once

#include "server/reply.h"

// Service values last as long as the server runs, and every client may set them.
Reply GetServiceValue(const Text& name);
LONG SetServiceValue(const Text& name, const Text& text);

Reply GetMetaData(const Text& folder, const Text& subFolder, const Text& section, const Text& name);
LONG SetMetaData(const Text& subFolder, const Text& section, const Text& name, const Text& text);

Reply GetLldpValue(const Text& service, const Text& name);
LONG SetLldpValue(const Text& service, const Text& name, const Text& text);
LONG DeleteLldpValue(const Text& service, const Text& name);

// `key` is a whole path, and is refused unless it lies in the configuration.
LONG SetValueByPath(const Text& key, const Text& name, const Text& text);
