// The embedded object at the caret, as the object codes and the C interface find it.
#pragma once

struct CallContext;
struct ExtObject;

// The position one pixel below the caret's top becomes the cursor (the selection stays); the object whose
// item stands there, or none. The object stays the document's.
ExtObject* ObjectAtCaretPoint(CallContext* context);
