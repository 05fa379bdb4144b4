// The library's public header: every interface a client reaches, with the
// client-implemented stream, feedback and external storage. A client links
// libCPlx.so, creates a manager through CPlxMgr's factory and calls only the
// virtual operations of the objects it is given.
#pragma once

#include "zur/manager/CPlxMgr.h"
