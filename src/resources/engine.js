function get__count(c){var i=-2;for(v in c)i++;return i};
if(typeof JSON!=='object'){JSON={}};
(function(){
  function pad2(n){return n<10?'0'+n:''+n};
  if(typeof Date.prototype.toJSON!=='function'){
    Date.prototype.toJSON=function(){
      return isFinite(this.valueOf())?this.getUTCFullYear()+'-'+pad2(this.getUTCMonth()+1)+'-'+pad2(this.getUTCDate())+'T'+pad2(this.getUTCHours())+':'+pad2(this.getUTCMinutes())+':'+pad2(this.getUTCSeconds())+'Z':null;
    };
    String.prototype.toJSON=Number.prototype.toJSON=Boolean.prototype.toJSON=function(){return this.valueOf()};
  };
  var special=/[\\\"\x00-\x1f\x7f-\x9f\u00ad\u0600-\u0604\u070f\u17b4\u17b5\u200c-\u200f\u2028-\u202f\u2060-\u206f\ufeff\ufff0-\uffff]/g;
  var named={'\b':'\\b','\t':'\\t','\n':'\\n','\f':'\\f','\r':'\\r','"':'\\"','\\':'\\\\'};
  function quote(s){
    special.lastIndex=0;
    if(!special.test(s)){return '"'+s+'"'};
    return '"'+s.replace(special,function(ch){
      var e=named[ch];
      return typeof e==='string'?e:'\\u'+('0000'+ch.charCodeAt(0).toString(16)).slice(-4);
    })+'"';
  };
  function write(key,holder,filter){
    var value=holder[key],parts,k,v,i;
    if(value&&typeof value==='object'&&typeof value.toJSON==='function'){value=value.toJSON(key)};
    if(typeof filter==='function'){value=filter.call(holder,key,value)};
    switch(typeof value){
      case 'string':return quote(value);
      case 'number':return isFinite(value)?String(value):'null';
      case 'boolean':return String(value);
      case 'object':
        if(!value){return 'null'};
        parts=[];
        if(Object.prototype.toString.apply(value)==='[object Array]'){
          for(i=0;i<value.length;i+=1){parts[i]=write(i,value,filter)||'null'};
          return '['+parts.join(',')+']';
        };
        for(k in value){
          if(Object.prototype.hasOwnProperty.call(value,k)){
            v=write(k,value,filter);
            if(v){parts.push(quote(k)+':'+v)};
          };
        };
        return '{'+parts.join(',')+'}';
    };
  };
  if(typeof JSON.stringify!=='function'){
    JSON.stringify=function(value,filter){
      if(filter&&typeof filter!=='function'){throw new Error('JSON.stringify')};
      return write('',{'':value},filter);
    };
  };
  if(typeof JSON.parse!=='function'){
    JSON.parse=function(source,reviver){
      var data;
      function revive(holder,key){
        var k,v,value=holder[key];
        if(value&&typeof value==='object'){
          for(k in value){
            if(Object.prototype.hasOwnProperty.call(value,k)){
              v=revive(value,k);
              if(v!==undefined){value[k]=v}else{delete value[k]};
            };
          };
        };
        return reviver.call(holder,key,value);
      };
      source=String(source);
      var shape=source.replace(/\\(?:["\\\/bfnrt]|u[0-9a-fA-F]{4})/g,'@').replace(/"[^"\\\n\r]*"|true|false|null|-?\d+(?:\.\d*)?(?:[eE][+\-]?\d+)?/g,']').replace(/(?:^|:|,)(?:\s*\[)+/g,'');
      if(!/^[\],:{}\s]*$/.test(shape)){throw new SyntaxError('JSON.parse')};
      data=eval('('+source+')');
      return typeof reviver==='function'?revive({'':data},''):data;
    };
  };
}());
if(!Object.prototype.toJSONString){Object.prototype.toJSONString=function(filter){return JSON.stringify(this,filter)};Object.prototype.parseJSON=function(filter){return JSON.parse(this,filter)}}
